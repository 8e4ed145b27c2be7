/*
 * Opens the reading screen as a meter list does. It fetches the same data through a Repository on
 * the fixture's context, then pushes WertScreen onto the tab's navigator through a QML expression.
 * The property, apartment and meter records become maps through recordmaps. They are then written
 * to JSON and parsed back in QML, so only values that JSON can hold reach the screen. The other
 * helpers look up the screen's bloc, rows and dialogs by objectName through the UI harness.
 */
#include "ReadingScreen.h"

#include "api/Repository.h"
#include "utilities/Globals.h"
#include "views/lists/RecordMaps.h"
#include "views/main/bloc/StartScreenState.h"
#include "views/zaehler/bloc/GetZWBloc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QTest>

namespace {

// Answers the first record for which matches holds, as a map. The map is empty when records is
// absent or empty, or when nothing matches.
template <typename Record> QVariantMap recordWith(const std::optional<QList<Record>> &records, const auto &matches)
{
    for (const Record &record : records.value_or(QList<Record>()))
        if (matches(record))
            return recordmaps::toMap(record);
    return {};
}

} // namespace

bool ReadingScreen::open(StartScreenFixture &app) const
{
    ServiceClientFixture &service = app.service();
    // An empty wohnungIdent selects the property's own meters instead of an apartment's.
    const bool apartmentMeters = !wohnungIdent.isEmpty();
    Globals::instance().setIsZaehlerView(apartmentMeters);
    service.choose(lsNr, wohnungIdent);
    Repository repository(service.context(), meterScopeOf(apartmentMeters));

    const auto properties = await(repository.getLSListe(QStringLiteral(""), true));
    QVariantMap arguments{{"index", index}};
    // An absent answer leaves an empty property map rather than failing the open.
    arguments["property"] =
        recordWith(properties ? properties->ls : std::nullopt, [this](const LSModel &p) { return p.nr == lsNr; });
    QVariantList meters;
    if (apartmentMeters) {
        const auto apartments = await(repository.getWohnungen(lsNr, false));
        arguments["apartment"] = recordWith(apartments ? apartments->wohnung : std::nullopt,
                                            [this](const WohnungModel &w) { return w.ident == wohnungIdent; });
        const auto list = await(repository.getZaehler(wohnungIdent, false));
        meters = recordmaps::toList(list ? list->zaehler.value_or(QList<ZaehlerModel>()) : QList<ZaehlerModel>());
    } else {
        const auto list = await(repository.getLSZaehler(false));
        meters = recordmaps::toList(list ? list->zaehler.value_or(QList<ZaehlerModel>()) : QList<ZaehlerModel>());
    }
    // An index past the end of the meter list, an empty list included, fails before anything is
    // stored or pushed.
    if (index >= meters.size())
        return false;
    arguments["meters"] = meters;
    service.setSetting("zaehlerIdent", meters.at(index).toMap().value("ident").toString());

    // The tab is switched only when another one is current, and selectTab gets its position in
    // tabList.
    if (tab != app.currentTab())
        app.startState()->selectTab(tab, int(app.startState()->tabList().indexOf(tab)));
    QObject *navigator = app.ui().object("navigator" + tab);
    if (!navigator || !app.settle())
        return false;
    const QString json = QString::fromUtf8(QJsonDocument::fromVariant(arguments).toJson(QJsonDocument::Compact));
    // The JSON text is turned into a quoted, escaped JS string literal. It goes into a one-element
    // array, and the brackets are cut off. For example {"index":0} becomes "{\"index\":0}", which
    // JSON.parse receives intact.
    QQmlExpression push(
        qmlContext(navigator), navigator,
        QStringLiteral("push(Qt.createComponent('qrc:/qt/qml/Tessaria/views/zaehler/ui/WertScreen.qml'), "
                       "JSON.parse(%1))")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact)).mid(1).chopped(1)));
    push.evaluate();
    if (push.hasError()) {
        qWarning().noquote() << push.error().toString();
        return false;
    }
    // Waits for the screen to show, then for the navigator's transition to end.
    return app.ui().find("wertScreen") && app.settle();
}

GetZWBloc *readingBloc(StartScreenFixture &app)
{
    return qobject_cast<GetZWBloc *>(app.ui().object("zwBloc"));
}

QQuickItem *historyRow(StartScreenFixture &app, const QString &date)
{
    return app.ui().find("zwRow_" + date);
}

int historyRows(StartScreenFixture &app)
{
    QObject *list = app.ui().object("zwListView");
    // -1 when no object of that name exists.
    return list ? list->property("count").toInt() : -1;
}

bool dialogOpens(StartScreenFixture &app, const QString &objectName)
{
    return QTest::qWaitFor([&] {
        const QObject *dialog = app.ui().object(objectName);
        // opened rather than visible, because a popup is already visible while its opening
        // transition runs.
        return dialog && dialog->property("opened").toBool();
    });
}

bool dialogCloses(StartScreenFixture &app, const QString &objectName)
{
    return QTest::qWaitFor([&] {
        const QObject *dialog = app.ui().object(objectName);
        // A dialog that no longer exists counts as closed.
        return !dialog || !dialog->property("visible").toBool();
    });
}
