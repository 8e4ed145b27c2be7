// "Heute abgelesen" through the real QML: opened from the home screen, the readings of a
// day with their summary, the day chooser, a row that opens its meter again, the CSV
// export on desktops (save dialog) and phones (documents folder), keyboard and names.
#include "api/Repository.h"
#include "platform/FakeSaveFileDialog.h"
#include "support/ControlAudit.h"
#include "support/ReadingScreen.h"
#include "utilities/Clock.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "views/main/bloc/StartScreenState.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString apartmentSave = QStringLiteral("/Verbrauch/SpeichernZaehlerwert");
const QString refusal = QStringLiteral("Wert unplausibel");

QString text(StartScreenFixture &app, const QString &objectName)
{
    QObject *object = app.ui().object(objectName);
    return object ? object->property("text").toString() : QStringLiteral("<none>");
}

QString accessibleName(StartScreenFixture &app, const QString &objectName)
{
    QQuickItem *item = app.ui().find(objectName);
    QAccessibleInterface *accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<none>");
}

// A reading of the meter queued and handed to the sender, as a save on the reading screen.
void saveReading(StartScreenFixture &app, const QString &meter, double value, const QString &date = daysAgo(0))
{
    ServiceClientFixture &f = app.service();
    f.choose(QStringLiteral("100"), QStringLiteral("W-100-1"));
    const std::optional<StoreKey> key =
        Repository(f.context())
            .queueSave(meter, date, value,
                       ReadingPlace{QStringLiteral("100, Teststraße 1, 12345 Teststadt"),
                                    QStringLiteral("1, EG, Muster, Max"),
                                    meter,
                                    {{QStringLiteral("nr"), QStringLiteral("100")}},
                                    {{QStringLiteral("ident"), QStringLiteral("W-100-1")}}});
    QVERIFY(key);
    f.sender().sendDirect(*key);
    QVERIFY(QTest::qWaitFor([&f] { return !f.sender().isRunning(); }, 10000));
}

bool openLog(StartScreenFixture &app)
{
    if (app.currentTab() != QStringLiteral("Start"))
        app.startState()->selectTab(QStringLiteral("Start"), 0);
    return app.ui().find("homeScreen") && app.ui().click("cardHeuteAbgelesen") && app.settle() &&
           app.ui().find("dayReadingsScreen");
}

} // namespace

class TestDayReadingsScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        Clock::reset();
        SaveFileDialog::setCurrent(nullptr);
        Globals::instance().setIsZaehlerView(false);
    }
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    void theDayIsListedAndOpensItsMeters()
    {
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        // One reading through the reading screen, which names where it was taken.
        QVERIFY((ReadingScreen{"100", "W-100-1", 0}.open(app)));
        app.ui().click("wertField");
        app.ui().typeText("320,2");
        QVERIFY(app.ui().click("saveButton"));
        QTRY_COMPARE(lastShown(), (Messages::Message{Messages::Success, "Speichern Erfolgreich"}));
        // One is refused, one waits; one of yesterday. Offline from here on, so that nothing
        // sends the waiting ones.
        app.service().service().setFault(Fault{.status = 200, .refusal = refusal}, apartmentSave);
        saveReading(app, "Z-100-2-1", 7);
        app.service().service().clearFaults();
        app.service().probe().setOnline(false);
        saveReading(app, "Z-100-1-2", 13.5);
        Clock::setNow(QDateTime::currentDateTime().addDays(-1));
        saveReading(app, "Z-100-1-2", 12.9, daysAgo(1));
        Clock::reset();

        QVERIFY(openLog(app));
        QCOMPARE(text(app, "daySummary"), QStringLiteral("3 Werte: 1 übertragen, 1 wartet, 1 abgelehnt"));
        QVERIFY(!app.ui().isShown("emptyDayText"));
        // Newest first, with what the screen knew at the save.
        QCOMPARE(text(app, "dayReadingState0"), QStringLiteral("wartet"));
        QCOMPARE(text(app, "dayReadingState1"), QStringLiteral("abgelehnt: ") + refusal);
        QCOMPARE(text(app, "dayReadingState2"), QStringLiteral("übertragen"));
        const QString sent = accessibleName(app, "dayReading2");
        QVERIFY2(sent.contains(QStringLiteral("Zähler HKV-1, Wert 320,2, übertragen, 100, Teststraße 1, 12345 "
                                              "Teststadt, 1, EG, Muster, Max")),
                 qPrintable(sent));
        app.ui().screenshot("day-readings");

        // Yesterday, then a day without readings, then today again, by keyboard.
        QVERIFY(app.ui().tabTo("dayChooser"));
        app.ui().pressKey(Qt::Key_Down);
        QTRY_COMPARE(text(app, "daySummary"), QStringLiteral("1 Wert: 0 übertragen, 1 wartet, 0 abgelehnt"));
        app.ui().pressKey(Qt::Key_Down);
        QTRY_VERIFY(app.ui().isShown("emptyDayText"));
        QCOMPARE(text(app, "daySummary"), QString());
        QVERIFY(!app.ui().object("exportCsvButton")->property("enabled").toBool());
        app.ui().pressKey(Qt::Key_Up);
        app.ui().pressKey(Qt::Key_Up);
        QTRY_COMPARE(text(app, "daySummary"), QStringLiteral("3 Werte: 1 übertragen, 1 wartet, 1 abgelehnt"));

        // Every control is named and reached by Tab.
        QCOMPARE(controlaudit::unnamedControls(app.ui().window()), QStringList());
        QCOMPARE(controlaudit::unreachableByTab(app.ui().window()), QStringList());

        // The row opens its meter's reading screen, through the meter list.
        app.service().setSetting("zaehlerIdent", "");
        QVERIFY(app.ui().click("dayReading2"));
        QVERIFY(app.ui().find("wertScreen", 10000));
        QVERIFY(app.settle());
        QCOMPARE(app.service().setting("zaehlerIdent"), QStringLiteral("Z-100-1-1"));
        QCOMPARE(app.service().setting("wohnungIdent"), QStringLiteral("W-100-1"));
        QCOMPARE(text(app, "infoZNr"), QStringLiteral("HKV-1"));
    }

    // A state change while the screen is open shows at once.
    void aResentReadingTurnsSent()
    {
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        app.service().probe().setOnline(false);
        saveReading(app, "Z-100-1-2", 13.5);
        QVERIFY(openLog(app));
        QCOMPARE(text(app, "dayReadingState0"), QStringLiteral("wartet"));
        app.service().probe().setOnline(true);
        await(Repository(app.service().context()).checkForConnectionAndTrySubmit({}));
        QTRY_COMPARE(text(app, "dayReadingState0"), QStringLiteral("übertragen"));
        QCOMPARE(text(app, "daySummary"), QStringLiteral("1 Wert: 1 übertragen, 0 warten, 0 abgelehnt"));
    }

    // Desktop: where the save dialog says; a cancel writes nothing; a folder that cannot be
    // written is told. Phone: the documents folder, with a toast naming the file.
    void theDayIsExported_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::addColumn<QString>("chosen"); // below the test's folder; "" cancels
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("told");

        const QString name = QStringLiteral("Ablesungen-") + QDate::currentDate().toString("yyyy-MM-dd") + ".csv";
        QTest::newRow("desktop") << FormFactor::Desktop << "Export/tag.csv"
                                 << "Export/tag.csv"
                                 << "„tag.csv“ wurde gespeichert.";
        QTest::newRow("desktop, cancelled") << FormFactor::Desktop << ""
                                            << ""
                                            << "";
        QTest::newRow("desktop, no such folder") << FormFactor::Desktop << "fehlt/tag.csv"
                                                 << ""
                                                 << "Die Datei „tag.csv“ konnte nicht gespeichert werden: ";
        QTest::newRow("phone") << FormFactor::Phone << ""
                               << "Documents/" + name << "„" + name + "“ wurde im Ordner Dokumente gespeichert.";
    }
    void theDayIsExported()
    {
        QFETCH(FormFactor, formFactor);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QString, told);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath("Export"));
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", folder.path().toUtf8()); // the phone's documents folder lies below it
        FakeSaveFileDialog dialog;
        dialog.path = chosen.isEmpty() ? QString() : folder.filePath(chosen);
        SaveFileDialog::setCurrent(&dialog);

        StartScreenFixture app({formFactor});
        QVERIFY(app.start());
        saveReading(app, "Z-100-1-2", 13.5);
        QVERIFY(openLog(app));
        Messages::instance().clearHistory();
        QVERIFY(app.ui().click("exportCsvButton"));
        qputenv("HOME", home);

        const QString day = QDate::currentDate().toString("yyyy-MM-dd");
        QCOMPARE(dialog.asked,
                 formFactor == FormFactor::Desktop ? QStringList{"Ablesungen-" + day + ".csv"} : QStringList());
        if (written.isEmpty()) {
            QVERIFY(chosen.isEmpty() || !QFile::exists(folder.filePath(chosen)));
            QVERIFY(QDir(folder.filePath("Documents")).entryList(QDir::Files).isEmpty());
        } else {
            QFile file(folder.filePath(written));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                                     "Datum;Uhrzeit;Liegenschaft;"));
            QVERIFY(bytes.contains(";Z-100-1-2;" + daysAgo(0).toUtf8() + ";13,5;"));
        }
        // Nothing but the file (no temporary file) is left in the export folder.
        QCOMPARE(QDir(folder.filePath("Export")).entryList(QDir::Files),
                 chosen.startsWith("Export") ? QStringList{"tag.csv"} : QStringList());
        if (told.isEmpty())
            QVERIFY(shown().isEmpty());
        else
            QVERIFY2(!shown().isEmpty() && shown().constLast().text.startsWith(told),
                     qPrintable(shown().isEmpty() ? QString() : shown().constLast().text));
    }

    // The window's own save dialog (Qt Quick's file dialog, as on a desktop without a native
    // one): it opens in the documents folder with the day's name, and its choice is written.
    void theWindowsSaveDialogWritesTheChosenFile()
    {
        QTemporaryDir folder;
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", folder.path().toUtf8());
        StartScreenFixture app({FormFactor::Desktop});
        QVERIFY(app.start());
        saveReading(app, "Z-100-1-2", 13.5);
        QVERIFY(openLog(app));
        QVERIFY(app.ui().click("exportCsvButton"));
        qputenv("HOME", home);

        QObject *dialog = app.ui().object("saveFileDialog");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("visible").toBool());
        const QString name = QStringLiteral("Ablesungen-") + QDate::currentDate().toString("yyyy-MM-dd") + ".csv";
        QCOMPARE(dialog->property("selectedFile").toUrl().fileName(), name);
        const QString documents = QDir(folder.path()).filePath("Documents");
        QCOMPARE(QDir::cleanPath(dialog->property("currentFolder").toUrl().toLocalFile()), documents);
        app.ui().screenshot("save-dialog");

        const QString chosen = QDir(documents).filePath(name);
        dialog->setProperty("selectedFile", QUrl::fromLocalFile(chosen));
        QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
        QTRY_VERIFY(QFile::exists(chosen));
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains(";13,5;"));
        QTRY_VERIFY(!shown().isEmpty() && shown().constLast().text == "„" + name + "“ wurde gespeichert.");
    }
};

QTEST_MAIN(TestDayReadingsScreen)
#include "tst_DayReadingsScreen.moc"
