#include "ControlAudit.h"

#include "ForeignItems.h"

#include <QAccessible>
#include <QFont>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace controlaudit {
namespace {

const QString appQml = QStringLiteral("qrc:/qt/qml/Tessaria/");

bool declaredByTheApp(QQuickItem *item)
{
    const QQmlContext *context = qmlContext(item);
    return context && context->baseUrl().toString().startsWith(appQml);
}

// An attached property of Accessible as the item's own document sees it.
QVariant accessibleProperty(QQuickItem *item, const char *name)
{
    QQmlContext *context = qmlContext(item);
    if (!context)
        return {};
    const QQmlProperty property(item, QStringLiteral("Accessible.") + QLatin1String(name), context);
    return property.isValid() ? property.read() : QVariant();
}

bool isOperable(QQuickItem *item)
{
    if (item->inherits("QQuickMouseArea"))
        return item->isEnabled();
    if (item->inherits("QQuickTextEdit"))
        return !item->property("readOnly").toBool();
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput") ||
           item->inherits("QQuickComboBox") || item->inherits("QQuickSlider") || item->inherits("QQuickSpinBox");
}

// The list or grid the item is a row of, if any. The pages of a swipe view are
// not rows: each page's controls are stops of their own.
QQuickItem *enclosingItemView(QQuickItem *item)
{
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (up->inherits("QQuickItemView") && !(up->parentItem() && up->parentItem()->inherits("QQuickContainer")))
            return up;
    }
    return nullptr;
}

bool insideWindowFrame(QQuickItem *item)
{
    for (QQuickItem *up = item; up; up = up->parentItem()) {
        if (up->objectName() == u"windowTitleBar")
            return true;
    }
    return false;
}

void collect(QQuickItem *item, QList<QQuickItem *> &found)
{
    if (!item->isVisible())
        return;
    // Accessible.ignored leaves out the item itself, not what it holds.
    if (declaredByTheApp(item) && isOperable(item) && !accessibleProperty(item, "ignored").toBool())
        found.append(item);
    if (holdsForeignItems(item))
        return;
    for (QQuickItem *child : item->childItems())
        collect(child, found);
}

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

QList<QQuickItem *> operableControls(QQuickWindow *window)
{
    QList<QQuickItem *> found;
    // The root item holds the content and the overlay of the popups.
    collect(window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem(), found);
    return found;
}

QString describe(QQuickItem *item)
{
    if (!item->objectName().isEmpty())
        return item->objectName();
    const QQmlContext *context = qmlContext(item);
    return QStringLiteral("%1 \"%2\" in %3")
        .arg(QString::fromLatin1(item->metaObject()->className()), accessibleName(item),
             context ? context->baseUrl().fileName() : QStringLiteral("?"));
}

QStringList unnamedControls(QQuickWindow *window)
{
    QStringList unnamed;
    for (QQuickItem *item : operableControls(window)) {
        if (item->objectName().isEmpty() || accessibleName(item).trimmed().isEmpty())
            unnamed.append(describe(item));
    }
    return unnamed;
}

QStringList capitalisedControls(QQuickWindow *window)
{
    QStringList capitalised;
    for (QQuickItem *item : operableControls(window)) {
        const QVariant font = item->property("font");
        if (font.isValid() && font.value<QFont>().capitalization() != QFont::MixedCase)
            capitalised.append(describe(item));
    }
    return capitalised;
}

QStringList unreachableByTab(QQuickWindow *window)
{
    QList<QQuickItem *> expected;
    for (QQuickItem *item : operableControls(window)) {
        if (item->isEnabled() && !item->inherits("QQuickMouseArea") && !insideWindowFrame(item))
            expected.append(item);
    }
    // Once round the chain: stop when the focus comes back to where it started.
    QList<QQuickItem *> visited;
    QQuickItem *first = nullptr;
    for (int press = 0; press < 4 * expected.size() + 8; ++press) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem *focused = window->activeFocusItem();
        if (!focused || focused == first)
            break;
        if (!first)
            first = focused;
        visited.append(focused);
    }
    // A list is one stop of the chain: the arrow keys go through its rows.
    QList<QQuickItem *> visitedViews;
    for (QQuickItem *item : visited) {
        if (QQuickItem *view = enclosingItemView(item))
            visitedViews.append(view);
    }
    QStringList unreachable;
    for (QQuickItem *item : expected) {
        QQuickItem *view = enclosingItemView(item);
        if (!visited.contains(item) && !(view && visitedViews.contains(view)))
            unreachable.append(describe(item));
    }
    return unreachable;
}

} // namespace controlaudit
