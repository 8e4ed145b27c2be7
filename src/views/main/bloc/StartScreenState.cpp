/*
 * Holds the start screen's current tab, its tab layout and the loaded account. The layout and the
 * app-wide role flags are built from the account through buildTabs(). selectTab() decides between
 * returning the current tab to its first screen, refusing "Ablesen" and switching tabs. Each
 * instance registers itself with StartScreenHandle when constructed.
 */
#include "views/main/bloc/StartScreenState.h"

#include "platform/Platform.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "views/main/bloc/GetAccountBloc.h"
#include "views/main/bloc/StartScreenHandle.h"

namespace {
const QString startTab = QStringLiteral("Start");
}

StartScreenState::StartScreenState(QObject *parent) : QObject(parent)
{
    // The newest instance replaces any earlier one in the handle.
    StartScreenHandle::instance().setState(this);
}

StartScreenState::~StartScreenState()
{
    // The handle is cleared only if it still points here, so destroying an older instance leaves a
    // newer one in place.
    if (StartScreenHandle::instance().state() == this)
        StartScreenHandle::instance().setState(nullptr);
}

void StartScreenState::buildTabs(GetAccountBloc *bloc)
{
    // A bloc that has not loaded its account leaves the tabs as they are.
    if (bloc && bloc->status() == GetAccountBloc::Status::Loaded)
        buildTabs(bloc->account());
}

void StartScreenState::buildTabs(const AccountModel &account)
{
    m_account = account;
    m_isMieter = account.istMieter.value_or(false);
    Globals::instance().setIsMieter(m_isMieter);
    Globals::instance().setKannAblesen(account.kannAblesen.value_or(false));
    // The layout depends on the tenant role, on whether this is a desktop and on the test flag.
    m_layout = TabLayout::forUser(m_isMieter, platform::isDesktop(), Globals::instance().isTest());
    Q_EMIT tabsChanged();
}

void StartScreenState::selectTab(const QString &tabName, int tabIndex)
{
    // Tapping the tab on show again changes nothing and asks its navigator to return to its first
    // screen.
    if (tabName == m_currentTabName) {
        Q_EMIT firstScreenRequested(tabName);
        return;
    }
    // The rights check comes before the index check. A refused "Ablesen" lands on "Start" at index
    // 0.
    if (!kannAblesen() && tabName == QStringLiteral("Ablesen")) {
        showInfoToast(QStringLiteral("Sie besitzen keine Ableserechte. Wenden Sie sich an Ihren Vermieter."));
        setCurrentTab(startTab, 0);
        return;
    }
    // An index outside the tab list is ignored.
    if (tabIndex < 0 || tabIndex >= m_layout.tabList.size())
        return;
    // The name comes from the tab list, not from the tabName argument.
    setCurrentTab(m_layout.tabList.at(tabIndex), tabIndex);
}

bool StartScreenState::backFromFirstScreen()
{
    if (m_currentTabName == startTab)
        return false;
    // "Start" is not the current tab here, so selectTab takes the tab at index 0.
    selectTab(startTab, 0);
    return true;
}

void StartScreenState::setCurrentTab(const QString &tabName, int tabIndex)
{
    // Nothing is emitted when both the name and the index are unchanged.
    if (tabName == m_currentTabName && tabIndex == m_currentTabIndex)
        return;
    m_currentTabName = tabName;
    m_currentTabIndex = tabIndex;
    Q_EMIT currentTabChanged();
}
