// The pickers' rows drawn again from the images their delegates keep look
// exactly as the style draws them, also after a row changed state, text,
// width or colours.

#include "core/model/rodidinode.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogbrowsenode.h"
#include "pickerfixture.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "views/boldnodesdelegate.h"
#include "widgets/fields/delegateitalicabstract.h"

#include <QHoverEvent>
#include <QProxyStyle>
#include <QTest>
#include <QTreeView>

#include <memory>

using namespace PickerFixture;

Q_DECLARE_METATYPE(NodePickerKind)

namespace {

// Counts the rows the style draws.
class CountingStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // Only whole item rows count; branches, frames and the like pass through uncounted. The
        // states are or-ed together, so a flag that a single row carried can be asked for after
        // the grab.
        if (element == CE_ItemViewItem) {
            ++rows;
            states |= option->state;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // Mutable because drawControl() is const in QStyle.
    mutable int rows = 0;
    mutable QStyle::State states;
};

QImage grabRows(QAbstractItemView* view)
{
    // Both grabs are brought to one pixel format, so that comparing them compares pixels and not
    // the formats the platform happened to deliver.
    return view->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A delegate of the view's class that draws every row through the style.
CachedRowDelegate* uncachedLike(const QAbstractItemDelegate* delegate, QObject* parent)
{
    // The variable is set just around the construction. drawing() asks keepsRowImages() after it
    // is unset again, so a delegate has to settle the question in its constructor.
    qputenv("QUORVELLE_NO_ROW_CACHE", "1");
    CachedRowDelegate* made = nullptr;
    // Whatever is not a DelegateItalicAbstract is matched by a BoldNodesDelegate. A picker with
    // another delegate class needs its own branch here, or the two grabs would be styled
    // differently.
    if (qobject_cast<const DelegateItalicAbstract*>(delegate))
        made = new DelegateItalicAbstract(parent);
    else
        made = new BoldNodesDelegate(parent);
    qunsetenv("QUORVELLE_NO_ROW_CACHE");
    return made;
}

} // namespace

class TestPickerRowImages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void drawing_data();
    void drawing();
};

void TestPickerRowImages::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(loadModels());
}

void TestPickerRowImages::init()
{
    // Runs before each data row, so that no row starts from the model cache the previous one
    // filled.
    DialogBrowseNode::clearModelCache();
}

void TestPickerRowImages::drawing_data()
{
    QTest::addColumn<NodePickerKind>("kind");
    QTest::addColumn<QString>("path");
    // What changes after the rows were drawn once: "", "select", "focus",
    // "hover", "rename", "narrow", "palette", "font".
    QTest::addColumn<QString>("change");

    const NodePickerKind plain = NodePickerKind::Node;
    const NodePickerKind italic = NodePickerKind::ItalicAbstract;
    QTest::newRow("normal row") << plain << "ServerType" << "";
    QTest::newRow("selected row") << plain << "ServerType" << "select";
    QTest::newRow("bold row") << plain << "MotorType" << "";
    QTest::newRow("selected bold row") << plain << "MotorType" << "select";
    QTest::newRow("italic row") << italic << "BaseEventType" << "";
    QTest::newRow("bold italic row") << italic << "DriveType" << "";
    QTest::newRow("selected italic row") << italic << "BaseEventType" << "select";
    QTest::newRow("upright row in the italic picker") << italic << "ServerType" << "select";
    QTest::newRow("renamed through updateNode") << plain << "MotorType" << "rename";
    QTest::newRow("renamed, italic picker") << italic << "MotorType" << "rename";
    QTest::newRow("narrower view") << plain << "ServerType" << "narrow";
    QTest::newRow("other palette") << italic << "DriveType" << "palette";
    QTest::newRow("other font") << plain << "MotorType" << "font";
    QTest::newRow("focused current row") << plain << "ServerType" << "focus";
    QTest::newRow("hovered row") << italic << "DriveType" << "hover";
}

void TestPickerRowImages::drawing()
{
    QFETCH(NodePickerKind, kind);
    QFETCH(QString, path);
    QFETCH(QString, change);

    std::unique_ptr<NodePickerDialog> picker(open(kind, baseNode(StandardNodeIds::BaseObjectType)));
    auto* view = qobject_cast<QTreeView*>(viewOf(picker.get()));
    QVERIFY(view);
    auto* delegate = qobject_cast<CachedRowDelegate*>(view->itemDelegate());
    QVERIFY(delegate);
    // Without kept images both grabs would come from the style and their equality would say
    // nothing.
    QVERIFY(delegate->keepsRowImages());
    CountingStyle style;
    view->setStyle(&style);
    picker->show();
    QVERIFY(QTest::qWaitForWindowExposed(picker.get()));
    const QModelIndex index = row(view, path);
    QVERIFY(index.isValid());
    view->scrollTo(index);
    // Fills the images before the change. Only then is there an old image that could wrongly be
    // shown afterwards.
    grabRows(view);

    RoDidiNode* motorType = userNode(1001);
    QVERIFY(motorType);
    if (change == QLatin1String("select")) {
        choose(view, index);
    } else if (change == QLatin1String("rename")) {
        motorType->setDisplayName(UaLocalizedText(QStringLiteral("EngineType"), QString()));
        DialogBrowseNode::updateNode(motorType);
    } else if (change == QLatin1String("narrow")) {
        picker->resize(picker->width() - 60, picker->height());
    } else if (change == QLatin1String("focus")) {
        choose(view, index);
        picker->activateWindow();
        // The style is told of focus only in an active window, hence the wait before setFocus()
        // and the retry after it.
        QVERIFY(QTest::qWaitForWindowActive(picker.get()));
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
    } else if (change == QLatin1String("hover")) {
        const QPointF at = view->visualRect(index).center();
        // The event goes straight to the viewport, so the hover does not depend on where the real
        // mouse pointer is.
        QHoverEvent hover(QEvent::HoverMove, at, view->viewport()->mapToGlobal(at), QPointF(-1, -1));
        QCoreApplication::sendEvent(view->viewport(), &hover);
    } else if (change == QLatin1String("font")) {
        QFont font = view->font();
        font.setPointSize(font.pointSize() + 3);
        view->setFont(font);
    } else if (change == QLatin1String("palette")) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Text, Qt::darkRed);
        palette.setColor(QPalette::Base, Qt::yellow);
        view->setPalette(palette);
    }
    // Pending layout and repaint work is done first, then one grab refills the images for the new
    // state. The counter starts at zero only after that, so the next grab has to manage without
    // the style.
    QCoreApplication::processEvents();
    grabRows(view);
    style.rows = 0;
    const QImage cached = grabRows(view);
    // Drawn again, every row came from its image.
    QCOMPARE(style.rows, 0);

    CachedRowDelegate* uncached = uncachedLike(delegate, view);
    QVERIFY(!uncached->keepsRowImages());
    view->setItemDelegate(uncached);
    const QImage drawn = grabRows(view);
    QVERIFY(style.rows > 0);
    // If the row had never been focused, both grabs would lack the focus look and still be equal;
    // the recorded state rules that out. The hover check below does the same.
    if (change == QLatin1String("focus"))
        QVERIFY(style.states.testFlag(QStyle::State_HasFocus));
    if (change == QLatin1String("hover"))
        QVERIFY(style.states.testFlag(QStyle::State_MouseOver));
    view->setItemDelegate(delegate);
    delete uncached;
    // The style lives on the stack and goes before the picker does, so the view must let go of it
    // here.
    view->setStyle(nullptr);

    // The node belongs to the loaded models, not to this picker. Later data rows look for
    // "MotorType" by name and would not find it under the new one.
    if (change == QLatin1String("rename")) {
        motorType->setDisplayName(UaLocalizedText(QStringLiteral("MotorType"), QString()));
        DialogBrowseNode::updateNode(motorType);
    }
    QCOMPARE(cached.size(), drawn.size());
    QVERIFY(cached == drawn);
}

QUORVELLE_TEST_MAIN(TestPickerRowImages)
#include "tst_pickerrowimages.moc"
