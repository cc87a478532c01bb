/*
 * Keeps one picker factory for the whole process and sends each request for a dialog through it.
 */
#include "widgets/fields/nodepicker.h"

namespace {

NodePickerFactory& registeredFactory()
{
    // Built on first use, so a factory can be registered even during static initialisation.
    static NodePickerFactory factory;
    return factory;
}

} // namespace

NodePickerDialog::NodePickerDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

RoDidiNode* NodePickerDialog::parentNode() const
{
    return nullptr;
}

void setNodePickerFactory(NodePickerFactory factory)
{
    registeredFactory() = std::move(factory);
}

NodePickerDialog* createNodePicker(const NodePickerRequest& request)
{
    const NodePickerFactory& factory = registeredFactory();
    return factory ? factory(request) : nullptr;
}
