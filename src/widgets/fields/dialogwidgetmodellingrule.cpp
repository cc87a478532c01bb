#include "widgets/fields/dialogwidgetmodellingrule.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/settingsaccessors.h"

#include <QSettings>

namespace {

constexpr quint32 mandatory = 78;
constexpr quint32 optional = 80;
constexpr quint32 mandatoryPlaceholder = 11510;
constexpr quint32 optionalPlaceholder = 11508;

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
    addRules({mandatory, optional, mandatoryPlaceholder, optionalPlaceholder});
    addItem(tr("None"), QStringLiteral("0:0"));
}

void DialogWidgetModellingRule::fillMandatoryOptional()
{
    clear();
    addRules({mandatory, optional});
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
    const int index = findData(stored.isValid() ? stored.toString() : QString::number(mandatory));
    if (index >= 0)
        setCurrentIndex(index);
}

DialogWidgetModellingRuleOptional::DialogWidgetModellingRuleOptional(const UaNodeId& currentRule, QWidget* parent)
    : DialogWidgetModellingRule(parent)
{
    clear();
    if (currentRule == UaNodeId(optional, 0) || currentRule == UaNodeId(optionalPlaceholder, 0))
        addRules({mandatory, optional});
    else if (currentRule == UaNodeId(mandatory, 0) || currentRule == UaNodeId(mandatoryPlaceholder, 0))
        addRules({mandatory});
    restoreLastRule();
}
