// The app as a user has it after logging in with the property list shown. main() is the
// app's; a driver, made when the application object is, does what the user would do:
// it types the login name (TESSARIA_BENCH_LOGIN) into the login screen and taps "Anmelden",
// then the password (TESSARIA_BENCH_PASSWORD) and "Anmelden" again, then the "Ablesen"
// tab, and once the loaded list is drawn prints its memory (ProcessMemory.h) and quits.
#include "ProcessMemory.h"
#include "app/StartUp.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// The visible object of that name below `root`, through the object and the item trees.
QObject *findShown(QObject *root, const QString &name)
{
    if (!root)
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(root);
    if (root->objectName() == name && (!item || item->isVisible()))
        return root;
    for (QObject *child : root->children()) {
        if (QObject *found = findShown(child, name))
            return found;
    }
    if (item) {
        for (QQuickItem *child : item->childItems()) {
            if (child->parent() != root) {
                if (QObject *found = findShown(child, name))
                    return found;
            }
        }
    }
    return nullptr;
}

class Driver : public QObject
{
public:
    explicit Driver(QObject *parent) : QObject(parent)
    {
        connect(&m_tick, &QTimer::timeout, this, &Driver::step);
        m_tick.start(20);
        // A step that never comes is reported as such, not waited for forever.
        QTimer::singleShot(60000, this, [this] {
            const char *stages[] = {"the login screen", "the password field", "the tab bar", "the loaded list",
                                    "the frame"};
            std::printf("The property list was never shown: waited for %s.\n", stages[int(m_stage)]);
            std::fflush(stdout);
            QCoreApplication::exit(1);
        });
    }

private:
    enum class Stage { Login, Password, Tab, List, Frame };

    QQuickWindow *window() const
    {
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (auto *quick = qobject_cast<QQuickWindow *>(window); quick && quick->isExposed())
                return quick;
        }
        return nullptr;
    }

    QQuickItem *shownItem(const QString &name) const
    {
        return qobject_cast<QQuickItem *>(findShown(m_window->contentItem(), name));
    }

    void click(QQuickItem *item)
    {
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    void type(QQuickItem *field, const QString &text)
    {
        click(field);
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, m_window, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }

    void step()
    {
        m_window = window();
        if (!m_window)
            return;
        switch (m_stage) {
        case Stage::Login:
            // The name alone is tried as a PIN first; its refusal shows the password field.
            if (auto *name = shownItem(QStringLiteral("nameField"));
                name && shownItem(QStringLiteral("anmeldenButton"))) {
                type(name, qEnvironmentVariable("TESSARIA_BENCH_LOGIN"));
                click(shownItem(QStringLiteral("anmeldenButton")));
                m_stage = Stage::Password;
            }
            return;
        case Stage::Password: {
            auto *password = shownItem(QStringLiteral("passwordField"));
            auto *submit = shownItem(QStringLiteral("anmeldenButton"));
            if (!password || !submit)
                return;
            type(password, qEnvironmentVariable("TESSARIA_BENCH_PASSWORD"));
            click(submit);
            m_stage = Stage::Tab;
            return;
        }
        case Stage::Tab:
            if (auto *tab = shownItem(QStringLiteral("tabAblesen"))) {
                click(tab);
                m_stage = Stage::List;
            }
            return;
        case Stage::List: {
            auto *table = shownItem(QStringLiteral("lsTable"));
            if (!table || table->property("count").toInt() == 0)
                return;
            // The next frame draws the rows.
            m_stage = Stage::Frame;
            m_tick.stop();
            connect(m_window, &QQuickWindow::frameSwapped, this, &Driver::report,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
            m_window->update();
            return;
        }
        case Stage::Frame:
            return;
        }
    }

    void report()
    {
        std::fputs(bench::memoryReport().constData(), stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    QTimer m_tick;
    Stage m_stage = Stage::Login;
    QQuickWindow *m_window = nullptr;
};

void startDriver()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        new Driver(QCoreApplication::instance());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)

int main(int argc, char *argv[])
{
    return startUp(argc, argv);
}
