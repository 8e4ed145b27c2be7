#pragma once

#include "features/bluetooth/link/ZaehlerBoxListModel.h"
#include "records/ZaehlerBoxModel.h"
#include "state/StateHolder.h"

#include <optional>

// The meter entries that the installation list edits. Two states are equal when
// they hold the same entry objects in the same order, so handing the same
// entries again (also after changing `saved` or `hinweis` inside them) notifies nobody.
struct HinweisState {
    ZaehlerBoxList montageList;

    // Keeps the current list when given none.
    HinweisState copyWith(std::optional<ZaehlerBoxList> list) const { return {list.value_or(montageList)}; }
    bool operator==(const HinweisState &) const = default; // shared_ptr compares the objects' identity
};

class HinweisCubit : public StateNotifier, public Cubit<HinweisState>
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(ZaehlerBoxListModel *montageModel READ montageModel CONSTANT)
public:
    explicit HinweisCubit(QObject *parent);

    const ZaehlerBoxList &montageList() const { return state().montageList; }
    int count() const { return int(state().montageList.size()); }
    // The montage list for QML, refilled with every new state.
    ZaehlerBoxListModel *montageModel() const { return m_model; }
    void updateMontageList(const ZaehlerBoxList &list);

private:
    ZaehlerBoxListModel *m_model;
};
