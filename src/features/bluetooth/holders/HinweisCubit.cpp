#include "features/bluetooth/holders/HinweisCubit.h"

HinweisCubit::HinweisCubit(QObject *parent)
    : StateNotifier(parent), StateHolder(this, HinweisState{}), m_model(new ZaehlerBoxListModel(this))
{
}

void HinweisCubit::updateMontageList(const ZaehlerBoxList &list)
{
    const HinweisState next = state().copyWith(list);
    if (next == state())
        return;
    // Listeners of the new state find the model already refilled.
    m_model->setEntries(next.montageList);
    emitState(next);
}
