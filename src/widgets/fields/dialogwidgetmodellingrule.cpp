#include "widgets/fields/dialogwidgetmodellingrule.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"

#include <QSettings>

namespace {

const QString settingsGroup = QStringLiteral("ModellingRule");
const QString settingsKey = QStringLiteral("ModellingRuleId");

} // namespace

DialogWidgetModellingRule::DialogWidgetModellingRule(QWidget* parent) : QComboBox(parent)
{
    fillModellingRules();
    restoreLastRule();
}

DialogWidgetModellingRule::~DialogWidgetModellingRule()
{
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(settingsGroup);
    settings->setValue(settingsKey, modellingRule().toShortString());
    settings->endGroup();
}

void DialogWidgetModellingRule::addRules(const QList<quint32>& identifiers)
{
    for (quint32 identifier : identifiers) {
        const UaNodeId id(identifier, 0);
        if (RoDidiNode* node = findNode(id))
            addItem(node->displayName().text(), id.toShortString());
    }
}

void DialogWidgetModellingRule::fillModellingRules()
{
    clear();
    addRules({StandardNodeIds::ModellingRule_Mandatory, StandardNodeIds::ModellingRule_Optional,
              StandardNodeIds::ModellingRule_MandatoryPlaceholder, StandardNodeIds::ModellingRule_OptionalPlaceholder});
    addItem(tr("None"), QStringLiteral("0:0"));
}

void DialogWidgetModellingRule::fillMandatoryOptional()
{
    clear();
    addRules({StandardNodeIds::ModellingRule_Mandatory, StandardNodeIds::ModellingRule_Optional});
}

void DialogWidgetModellingRule::setModellingRule(const UaNodeId& rule)
{
    const int index = findData(rule.toShortString());
    if (index >= 0)
        setCurrentIndex(index);
}

UaNodeId DialogWidgetModellingRule::modellingRule() const
{
    const QStringList parts = currentData().toString().split(QLatin1Char(':'));
    if (parts.size() < 2)
        return UaNodeId(parts.first().toUInt(), 0);
    return UaNodeId(parts.at(1).toUInt(), quint16(parts.at(0).toUInt()));
}

void DialogWidgetModellingRule::restoreLastRule()
{
    const std::unique_ptr<QSettings> settings = openUserSettings();
    settings->beginGroup(settingsGroup);
    const QVariant stored = settings->value(settingsKey);
    settings->endGroup();
    const int index =
        findData(stored.isValid() ? stored.toString() : QString::number(StandardNodeIds::ModellingRule_Mandatory));
    if (index >= 0)
        setCurrentIndex(index);
}

DialogWidgetModellingRuleOptional::DialogWidgetModellingRuleOptional(const UaNodeId& currentRule, QWidget* parent)
    : DialogWidgetModellingRule(parent)
{
    clear();
    if (currentRule == UaNodeId(StandardNodeIds::ModellingRule_Optional, 0)
        || currentRule == UaNodeId(StandardNodeIds::ModellingRule_OptionalPlaceholder, 0))
        addRules({StandardNodeIds::ModellingRule_Mandatory, StandardNodeIds::ModellingRule_Optional});
    else if (currentRule == UaNodeId(StandardNodeIds::ModellingRule_Mandatory, 0)
             || currentRule == UaNodeId(StandardNodeIds::ModellingRule_MandatoryPlaceholder, 0))
        addRules({StandardNodeIds::ModellingRule_Mandatory});
    restoreLastRule();
}
