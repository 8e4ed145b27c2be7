#include "support/UiHarness.h"

#include "support/ForeignItems.h"

#include "app/AppHolders.h"
#include "app/UserInterface.h"
#include "state/ThemeBloc.h"
#include "utilities/SharedPref.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace {

const QString qmlRoot = QStringLiteral("qrc:/qt/qml/Tessaria/");

// An app window with nothing in it, for single components.
const QByteArray componentWindow = R"(
import QtQuick
import Tessaria
AppWindow {
    objectName: "componentWindow"
    visible: false
}
)";

// Looks through the object tree and the item tree, so that delegates and the
// contents of popups are found too.
// Every object below root with that name, in tree order.
void collectNamed(QObject *root, const QString &name, QList<QObject *> &found)
{
    if (!root)
        return;
    if (root->objectName() == name)
        found.append(root);
    if (holdsForeignItems(root))
        return;
    for (QObject *child : root->children())
        collectNamed(child, name, found);
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        for (QQuickItem *child : item->childItems()) {
            if (child->parent() != root)
                collectNamed(child, name, found);
        }
    }
}

// The object with that name that the user sees: a screen on its way out or a hidden
// tab may hold another one of the same name.
QObject *findNamed(QObject *root, const QString &name)
{
    QList<QObject *> found;
    collectNamed(root, name, found);
    for (QObject *object : found) {
        if (auto *item = qobject_cast<QQuickItem *>(object); item && item->isVisible())
            return object;
    }
    return found.isEmpty() ? nullptr : found.constFirst();
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

UiHarness::UiHarness(FormFactor formFactor, QSize windowSize) : m_formFactor(formFactor)
{
    QStandardPaths::setTestModeEnabled(true);
    platform::overrideFormFactor(formFactor);
    m_windowSize = windowSize.isValid() ? windowSize : platform::initialWindowSize().toSize();

    // A fresh start: the settings store is read from its file again, and the app is
    // drawn in the theme it keeps, as in a new run.
    if (const auto failure = SharedPref::init())
        qWarning().noquote() << *failure;

    HolderRegistry::setCurrent(&m_registry);
    addAppHolders(m_registry);
    m_registry.get<ThemeBloc>()->selectStoredTheme();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    prepareUserInterface(*m_engine);

    QTest::failOnWarning(QRegularExpression(QRegularExpression::escape(qmlRoot)));
}

UiHarness::~UiHarness()
{
    m_engine.reset();
    SharedPref::close();
}

bool UiHarness::loadApp(ShowWindow show)
{
    m_engine->load(QUrl(qmlRoot + QStringLiteral("app/Main.qml")));
    if (m_engine->rootObjects().isEmpty())
        return false;
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    return showAfterLoad(show);
}

bool UiHarness::loadComponent(const QString &path, const QVariantMap &properties)
{
    QQmlComponent component(m_engine.get(), QUrl(qmlRoot + path));
    return placeInWindow(component, properties);
}

bool UiHarness::loadQml(const QByteArray &qml, const QVariantMap &properties)
{
    QQmlComponent component(m_engine.get());
    component.setData(qml, QUrl(qmlRoot + QStringLiteral("test/Inline.qml")));
    return placeInWindow(component, properties);
}

bool UiHarness::placeInWindow(QQmlComponent &component, const QVariantMap &properties)
{
    if (component.isError()) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    QQmlComponent windowComponent(m_engine.get());
    windowComponent.setData(componentWindow, QUrl(qmlRoot + QStringLiteral("test/ComponentWindow.qml")));
    m_window = qobject_cast<QQuickWindow *>(windowComponent.create());
    if (!m_window) {
        qWarning().noquote() << windowComponent.errorString();
        return false;
    }
    m_window->QObject::setParent(m_engine.get());

    m_item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
    if (!m_item) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    m_item->setParent(m_window->contentItem());
    m_item->setParentItem(m_window->contentItem());
    m_item->setWidth(m_windowSize.width());
    if (m_item->implicitHeight() <= 0)
        m_item->setHeight(m_windowSize.height());
    return showAfterLoad(ShowWindow::Now);
}

bool UiHarness::showAfterLoad(ShowWindow show)
{
    if (!m_window)
        return false;
    m_window->resize(m_windowSize);
    if (show == ShowWindow::Now)
        showWindow();
    return true;
}

void UiHarness::showWindow()
{
    // With OpenGL the offscreen platform's drawing surface keeps the size the window
    // was first shown at (Qt 6.4): rows beyond it stay undrawn when the window grows
    // for a picture. Such a window is shown at the largest picture size first.
    const bool drawsWithOpenGL = qEnvironmentVariable("QT_QUICK_BACKEND") == u"rhi";
    if (drawsWithOpenGL)
        m_window->resize(m_window->size().expandedTo(largestPictureSize()));
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        qWarning("The window was never exposed.");
    if (drawsWithOpenGL)
        m_window->resize(m_windowSize);
    // Let the first frame be drawn.
    QTest::qWait(50);
}

QSize UiHarness::largestPictureSize() const
{
    QSize largest = m_windowSize;
    for (const FormFactor formFactor : {FormFactor::Phone, FormFactor::Tablet, FormFactor::Desktop})
        largest = largest.expandedTo(platform::initialWindowSize(formFactor).toSize());
    return largest;
}

QQuickItem *UiHarness::find(const QString &objectName, int timeoutMs) const
{
    QQuickItem *found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            found = qobject_cast<QQuickItem *>(object(objectName));
            return found && found->isVisible();
        },
        timeoutMs);
    return shown ? found : nullptr;
}

QObject *UiHarness::object(const QString &objectName) const
{
    if (!m_window)
        return nullptr;
    if (QObject *found = findNamed(m_window, objectName))
        return found;
    return findNamed(m_window->contentItem()->parentItem(), objectName);
}

bool UiHarness::isShown(const QString &objectName) const
{
    auto *item = qobject_cast<QQuickItem *>(object(objectName));
    return item && item->isVisible();
}

bool UiHarness::click(const QString &objectName)
{
    QQuickItem *target = find(objectName);
    if (!target)
        return false;
    click(target);
    return true;
}

void UiHarness::click(QQuickItem *item)
{
    // Layouts place their items when they are polished: until then the item is not where it will be shown.
    QQuickTest::qWaitForPolish(m_window);
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

void UiHarness::drag(QQuickItem *item, QPoint distance)
{
    // The pointer moves on the screen: when the window moves under it (a title bar
    // drag), its position in the window changes accordingly.
    QQuickTest::qWaitForPolish(m_window);
    const QPoint start = m_window->mapToGlobal(centreOf(item));
    const auto inWindow = [this](QPoint onScreen) { return m_window->mapFromGlobal(onScreen); };
    constexpr int steps = 10;
    QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, inWindow(start));
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(m_window, inWindow(start + distance * step / steps), 10);
    QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, inWindow(start + distance), 10);
}

void UiHarness::typeText(const QString &text)
{
    for (const QChar character : text) {
        const bool plain = character.unicode() < 128 && character.isLetterOrNumber();
        const auto key = plain ? Qt::Key(character.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, m_window, key, QString(character), Qt::NoModifier);
    }
}

bool UiHarness::tabTo(const QString &objectName, int maxPresses)
{
    for (int press = 0; press <= maxPresses; ++press) {
        const QQuickItem *focused = m_window->activeFocusItem();
        if (focused && focused->objectName() == objectName)
            return true;
        if (press < maxPresses)
            pressKey(Qt::Key_Tab);
    }
    return false;
}

void UiHarness::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QQuickTest::qWaitForPolish(m_window);
    QTest::keyClick(m_window, key, modifiers);
}

void UiHarness::setTheme(AppTheme theme)
{
    m_registry.get<ThemeBloc>()->chooseTheme(theme);
}

bool UiHarness::popupOpen() const
{
    const QQuickItem *root = m_window->contentItem()->parentItem();
    for (const QQuickItem *child : root ? root->childItems() : QList<QQuickItem *>()) {
        if (child->inherits("QQuickOverlay")) {
            for (const QQuickItem *popup : child->childItems()) {
                if (popup->isVisible())
                    return true;
            }
        }
    }
    return false;
}

void UiHarness::drawTheme(AppTheme theme)
{
    m_registry.get<ThemeBloc>()->selectTheme(theme);
}

QImage UiHarness::settledPicture()
{
    // Theme colours, screens moving in, popups opening and switches turning are
    // animated, and an animation draws frame after frame: the picture is taken once
    // the window has drawn no frame for a moment. What never rests (a busy indicator)
    // is taken as it is after a while.
    constexpr int quietMs = 120;
    constexpr int longestWaitMs = 3000;
    QQuickTest::qWaitForPolish(m_window);
    QSignalSpy frames(m_window, &QQuickWindow::frameSwapped);
    QElapsedTimer waited;
    waited.start();
    int seen = -1;
    while (waited.elapsed() < longestWaitMs && seen != frames.size()) {
        seen = frames.size();
        QTest::qWait(quietMs);
    }
    return m_window->grabWindow();
}

QString UiHarness::screenshot(const QString &name)
{
    const QString folder = QStringLiteral(TESSARIA_SCREENSHOT_DIR "/") + QCoreApplication::applicationName();
    if (!QDir().mkpath(folder))
        return {};
    const bool wasLight = !m_registry.get<ThemeBloc>()->dark();
    const QSize ownSize = m_window->size();
    QList<QSize> sizes{ownSize};
    // An open popup keeps the size it was opened at: the window is not resized under it.
    for (const FormFactor other : {FormFactor::Phone, FormFactor::Desktop}) {
        const QSize size = platform::initialWindowSize(other).toSize();
        if (!sizes.contains(size) && !popupOpen())
            sizes.append(size);
    }

    QString ownPath;
    bool saved = true;
    for (const QSize size : sizes) {
        m_window->resize(size);
        for (const AppTheme theme : {AppTheme::lightTheme, AppTheme::darkTheme}) {
            drawTheme(theme);
            const QString path = QStringLiteral("%1/%2-%3-%4-%5x%6.png")
                                     .arg(folder, name, theme == AppTheme::lightTheme ? u"light" : u"dark",
                                          platform::formFactorName(m_formFactor))
                                     .arg(size.width())
                                     .arg(size.height());
            saved = settledPicture().save(path) && saved;
            if (size == ownSize && (theme == AppTheme::lightTheme) == wasLight)
                ownPath = path;
        }
    }
    // Back as it was: the drawn theme (the stored one was never touched) and the size.
    drawTheme(wasLight ? AppTheme::lightTheme : AppTheme::darkTheme);
    m_window->resize(ownSize);
    QCoreApplication::processEvents();
    return saved ? ownPath : QString();
}
