/*
 * Tests the file-choice logic without any screen: first the pure name helpers in filekind
 * (extension, icon code point, filter fit), then how FileCubit's state changes from explicit data,
 * shared paths and dropped URLs, and last VBoxLSState, the step-1 state that reads and writes the
 * cubit. init installs a new HolderRegistry as the current one, with a FileCubit factory, and
 * clears the message history; cleanup undoes both, so no test inherits a registry cubit or
 * messages from an earlier one. Tests that need real files write them into one QTemporaryDir that
 * lives as long as the test object.
 */
#include "state/FileCubit.h"
#include "state/HolderRegistry.h"
#include "utilities/Console.h"
#include "utilities/Messages.h"
#include "views/upload/bloc/FileKind.h"
#include "views/upload/bloc/VBoxLSState.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// The chosen upload file: what its name tells (extension, icon, fit with a filter),
// FileCubit's rules, files from outside, and step 1's pick and delete.
class TestUploadFileChoice : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_registry = std::make_unique<HolderRegistry>();
        // This factory is what m_registry->get<FileCubit>() in the step tests draws on; the
        // FileCubit objects built directly in other tests stay outside the registry.
        m_registry->add<FileCubit>([] { return std::make_unique<FileCubit>(nullptr); });
        HolderRegistry::setCurrent(m_registry.get());
        // Cleared so that the history sizes of 1 checked below count only the current test's
        // messages.
        Messages::instance().clearHistory();
    }
    void cleanup()
    {
        // The current pointer is unset before the registry is destroyed, so it never points at a
        // freed registry.
        HolderRegistry::setCurrent(nullptr);
        m_registry.reset();
    }

    void theIconFollowsTheExtensionExactly_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("icon");

        // Icon lookup is case-exact per listed spelling: ".pdf" and ".PDF" share a code point but
        // ".Pdf" gets 0, and ".mp4" has one while ".MP4" gets 0. A 0 means no icon.
        QTest::newRow("pdf") << "Bericht.pdf"
                             << ".pdf" << 0xF225;
        QTest::newRow("PDF") << "BERICHT.PDF"
                             << ".PDF" << 0xF225;
        QTest::newRow("Pdf mixed case") << "Bericht.Pdf"
                                        << ".Pdf" << 0;
        QTest::newRow("xml") << "export.xml"
                             << ".xml" << 0xF22E;
        QTest::newRow("CSV") << "werte.CSV"
                             << ".CSV" << 0xF21B;
        // ".jpeg", ".JPEG", ".JPG" and ".png" all map to the same code point.
        QTest::newRow("jpeg") << "foto.jpeg"
                              << ".jpeg" << 0xF21F;
        QTest::newRow("JPEG") << "FOTO.JPEG"
                              << ".JPEG" << 0xF21F;
        QTest::newRow("JPG") << "foto.JPG"
                             << ".JPG" << 0xF21F;
        QTest::newRow("png") << "bild.png"
                             << ".png" << 0xF21F;
        QTest::newRow("mp4") << "film.mp4"
                             << ".mp4" << 0xF22B;
        QTest::newRow("MP4 has none") << "film.MP4"
                                      << ".MP4" << 0;
        QTest::newRow("unknown") << "daten.bin"
                                 << ".bin" << 0;
        // The extension includes its dot; a name without a dot gives an empty extension and so
        // icon 0.
        QTest::newRow("no extension") << "README"
                                      << "" << 0;
        // Only the last dot counts: "zaehler.2024.csv" gives ".csv", not ".2024.csv".
        QTest::newRow("last dot counts") << "zaehler.2024.csv"
                                         << ".csv" << 0xF21B;
    }

    void theIconFollowsTheExtensionExactly()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, extension);
        QFETCH(int, icon);
        QCOMPARE(filekind::extensionOf(fileName), extension);
        QCOMPARE(filekind::iconFor(extension), icon);
    }

    void theFilterComparesExactly_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("fits");

        // Filter matching is case-sensitive as well: "BERICHT.PDF" does not fit "*.pdf".
        QTest::newRow("same extension") << "werte.csv"
                                        << "*.csv" << true;
        QTest::newRow("capitals against small letters") << "BERICHT.PDF"
                                                        << "*.pdf" << false;
        // A bare "*" accepts a name with no extension, while an empty filter accepts nothing.
        QTest::newRow("no extension against *") << "README"
                                                << "*" << true;
        QTest::newRow("no extension against *.csv") << "README"
                                                    << "*.csv" << false;
        QTest::newRow("other extension") << "werte.xml"
                                         << "*.csv" << false;
        QTest::newRow("empty filter") << "werte.csv"
                                      << "" << false;
    }

    void theFilterComparesExactly()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, filter);
        QFETCH(bool, fits);
        QCOMPARE(filekind::fitsFilter(fileName, filter), fits);
    }

    // Trace: after the first call the state is {"a.csv", "/tmp/a.csv", true}; nullopt for both
    // strings keeps them and only the flag becomes false; sendFile with a null QVariant keeps the
    // name but takes the new path; empty QStrings, unlike nullopt, clear name and path, which
    // equals the default state.
    void sendFileDataKeepsWhatIsMissingAndAlwaysTakesTheFlag()
    {
        FileCubit files(nullptr);
        QCOMPARE(files.state(), FileState{});
        files.sendFileData(QStringLiteral("a.csv"), QStringLiteral("/tmp/a.csv"), true);
        QCOMPARE(files.state(), (FileState{"a.csv", "/tmp/a.csv", true}));
        files.sendFileData(std::nullopt, std::nullopt, false);
        QCOMPARE(files.state(), (FileState{"a.csv", "/tmp/a.csv", false}));
        files.sendFile(QVariant(), QStringLiteral("/tmp/b.csv"), true);
        QCOMPARE(files.state(), (FileState{"a.csv", "/tmp/b.csv", true}));
        files.sendFileData(QString(), QString(), false);
        QCOMPARE(files.state(), FileState{});
    }

    void sharedFilesAreLoggedAndTheFirstIsChosen()
    {
        // The umlaut and the space check that the name reaches the state and the log line
        // unchanged.
        const QString first = writeFile(QStringLiteral("Zähler Liste.csv"));
        const QString second = writeFile(QStringLiteral("zweite.xml"));
        FileCubit files(nullptr);
        console::Capture console;
        files.receiveSharedFiles({first, second});

        // The log line is "Shared:" followed by every path, joined by commas with no spaces.
        QVERIFY(console.lines().contains(QStringLiteral("Shared:") + first + u',' + second));
        // Only the first path becomes the choice; the name is its file name and the flag is true.
        QCOMPARE(files.state(), (FileState{"Zähler Liste.csv", first, true}));
    }

    void aSharedPathThatIsNoFileIsRefusedAndKeepsTheChoice_data()
    {
        QTest::addColumn<QString>("path");
        // A path that does not exist and a path that is a directory must both be refused.
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("fehlt.csv"));
        QTest::newRow("folder") << m_dir.path();
    }

    void aSharedPathThatIsNoFileIsRefusedAndKeepsTheChoice()
    {
        QFETCH(QString, path);
        const QString chosen = writeFile(QStringLiteral("gewaehlt.csv"));
        FileCubit files(nullptr);
        files.receiveSharedFiles({chosen});
        files.receiveSharedFiles({path});

        QCOMPARE(files.state().filePath, chosen);
        // Exactly one message, of kind Error, comes from the refused path; accepting the first
        // path added none.
        QCOMPARE(Messages::instance().history().size(), 1);
        QCOMPARE(Messages::instance().history().constFirst().kind, Messages::Error);
    }

    void droppedUrlsTakeOnlyLocalFiles()
    {
        const QString local = writeFile(QStringLiteral("lokal.csv"));
        FileCubit files(nullptr);
        // A remote URL alone is refused with one message and leaves the default state; in the
        // second call the remote URL is passed over and the local file is chosen.
        files.receiveDroppedUrls({QUrl(QStringLiteral("https://example.org/x.csv"))});
        QCOMPARE(files.state(), FileState{});
        QCOMPARE(Messages::instance().history().size(), 1);

        files.receiveDroppedUrls({QUrl(QStringLiteral("https://example.org/x.csv")), QUrl::fromLocalFile(local)});
        QCOMPARE(files.state(), (FileState{"lokal.csv", local, true}));
    }

    void aPickChoosesTheFirstFileAndDeleteClearsEverything()
    {
        const QString picked = writeFile(QStringLiteral("Messung.PDF"));
        const QString other = writeFile(QStringLiteral("andere.csv"));
        FileCubit *files = m_registry->get<FileCubit>();
        // The step state is built on the registry's cubit, with a default ServiceContext.
        VBoxLSState step(files, ServiceContext{}, nullptr);
        QVERIFY(!step.hasFile());

        // Only the first picked URL becomes the chosen file, but pickedFiles keeps both paths in
        // pick order.
        step.filesPicked({QUrl::fromLocalFile(picked), QUrl::fromLocalFile(other)});
        QCOMPARE(files->state(), (FileState{"Messung.PDF", picked, true}));
        QCOMPARE(step.fileName(), QStringLiteral("Messung.PDF"));
        QCOMPARE(step.extension(), QStringLiteral(".PDF"));
        // The upper-case ".PDF" still gets the same code point as the "PDF" row above.
        QCOMPARE(step.iconCodePoint(), 0xF225);
        QCOMPARE(step.pickedFiles(), (QStringList{picked, other}));
        QVERIFY(step.hasFile());

        // removeFile resets the cubit to its default state and also empties the pick list.
        step.removeFile();
        QCOMPARE(files->state(), FileState{});
        QVERIFY(!step.hasFile());
        QVERIFY(step.pickedFiles().isEmpty());
    }

    void aCancelledPickChangesNothing()
    {
        const QString chosen = writeFile(QStringLiteral("bleibt.csv"));
        FileCubit *files = m_registry->get<FileCubit>();
        files->sendFileData(QStringLiteral("bleibt.csv"), chosen, true);
        VBoxLSState step(files, ServiceContext{}, nullptr);
        console::Capture console;

        // An empty pick and a failed pick both leave the earlier choice in place; the failure is
        // logged with the prefix "Unsupported operation: ".
        step.filesPicked({});
        step.pickFailed(QStringLiteral("no picker"));

        QCOMPARE(files->state(), (FileState{"bleibt.csv", chosen, true}));
        QVERIFY(console.lines().contains(QStringLiteral("Unsupported operation: no picker")));
    }

    void aFileThatArrivesLaterIsReadByTheScreenState()
    {
        FileCubit *files = m_registry->get<FileCubit>();
        VBoxLSState step(files, ServiceContext{}, nullptr);
        // The spy is attached before the file arrives, so it proves the step state hears a change
        // made on the cubit after the state was built.
        QSignalSpy changed(&step, &VBoxLSState::fileChanged);
        const QString shared = writeFile(QStringLiteral("geteilt.xml"));
        files->receiveSharedFiles({shared});
        QVERIFY(!changed.isEmpty());
        QCOMPARE(step.filePath(), shared);
        QCOMPARE(step.iconCodePoint(), 0xF22E);
    }

private:
    // Every file gets the same short content; the returned path is inside m_dir.
    QString writeFile(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("1;2;3\n");
        return path;
    }

    // One directory serves every test of the run, so each test uses its own file names.
    QTemporaryDir m_dir;
    std::unique_ptr<HolderRegistry> m_registry;
};

QTEST_GUILESS_MAIN(TestUploadFileChoice)
#include "tst_UploadFileChoice.moc"
