#pragma once

#include "records/AccountModel.h"
#include "views/main/bloc/TabLayout.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class GetAccountBloc;

// The state of the start screen: the tab on show, the tabs the account gets and
// the account itself. While one exists, StartScreenHandle.state points at it, so
// that any screen can switch tabs through selectTab().
class StartScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString currentTabName READ currentTabName NOTIFY currentTabChanged)
    Q_PROPERTY(int currentTabIndex READ currentTabIndex NOTIFY currentTabChanged)
    Q_PROPERTY(QStringList tabList READ tabList NOTIFY tabsChanged)
    Q_PROPERTY(QStringList navigators READ navigators NOTIFY tabsChanged)
    Q_PROPERTY(QStringList barItems READ barItems NOTIFY tabsChanged)
    Q_PROPERTY(bool isMieter READ isMieter NOTIFY tabsChanged)
    Q_PROPERTY(bool kannAblesen READ kannAblesen NOTIFY tabsChanged)
    Q_PROPERTY(bool hasAccount READ hasAccount NOTIFY tabsChanged)

public:
    explicit StartScreenState(QObject *parent = nullptr);
    ~StartScreenState() override;

    QString currentTabName() const { return m_currentTabName; }
    int currentTabIndex() const { return m_currentTabIndex; }
    QStringList tabList() const { return m_layout.tabList; }
    QStringList navigators() const { return m_layout.navigators; }
    QStringList barItems() const { return m_layout.barItems; }
    bool isMieter() const { return m_isMieter; }
    bool kannAblesen() const { return m_account && m_account->kannAblesen.value_or(false); }
    bool hasAccount() const { return m_account.has_value(); }

    // Keeps the loaded account of `bloc`, sets the app-wide role flags and builds the tabs.
    Q_INVOKABLE void buildTabs(GetAccountBloc *bloc);
    void buildTabs(const AccountModel &account);

    // The tab on show again: its navigator goes back to its first screen
    // (firstScreenRequested). "Ablesen" without reading rights: a message and
    // back to "Start". Otherwise the tab at `tabIndex` of the tab list.
    Q_INVOKABLE void selectTab(const QString &tabName, int tabIndex);

    // The back action once the current navigator had nothing left to close:
    // false on "Start" (the app may close), else selects "Start" and answers true.
    Q_INVOKABLE bool backFromFirstScreen();

Q_SIGNALS:
    void currentTabChanged();
    void tabsChanged();
    // The navigator of this tab is to close every screen above its first one.
    void firstScreenRequested(const QString &tabName);

private:
    void setCurrentTab(const QString &tabName, int tabIndex);

    QString m_currentTabName = QStringLiteral("Start");
    int m_currentTabIndex = 0;
    TabLayout m_layout;
    bool m_isMieter = false;
    std::optional<AccountModel> m_account;
};
