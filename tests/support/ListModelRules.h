#pragma once

#include <QAbstractItemModelTester>
#include <QAbstractListModel>
#include <QStringList>

// Fails the test on any signal or answer of the model that breaks Qt's model rules.
class ModelRules : public QAbstractItemModelTester
{
public:
    explicit ModelRules(QAbstractItemModel *model) : QAbstractItemModelTester(model, FailureReportingMode::QtTest) {}
};

// The texts of one role, row by row.
inline QStringList column(const QAbstractListModel &model, const QByteArray &role)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.data(model.index(row), model.roleNames().key(role)).toString();
    return texts;
}
