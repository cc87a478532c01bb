/*
 * Makes the graphical view through the factory held in g_factory, and falls back to a
 * ModelViewHost when none is set or it returns null.
 */
#include "codegenerator/abstractmodelview.h"

#include "codegenerator/modelviewhost.h"

#include <utility>

namespace {

ModelViewFactory g_factory;

} // namespace

AbstractModelView::AbstractModelView(QWidget* parent) : QWidget(parent) {}

void setModelViewFactory(ModelViewFactory factory)
{
    g_factory = std::move(factory);
}

AbstractModelView* createModelView(QWidget* parent)
{
    if (g_factory) {
        if (AbstractModelView* view = g_factory(parent))
            return view;
    }
    return new ModelViewHost(parent);
}
