/*
 * Draws the rows of a tree through the style once and afterwards from a kept image. paint first
 * applies the font change for the row, then hands the work to QStyledItemDelegate wherever an
 * image might not match the screen. Otherwise it gathers all that affects the drawing into a
 * RowKey and looks that up; a miss renders the row into a new image, which the cache then owns.
 * Changed fonts and their metrics are kept separately and are made again when the view's font
 * changes.
 */
#include "widgets/fields/cachedrowdelegate.h"

#include <QApplication>
#include <QCache>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QTreeView>
#include <QWidget>

#include <cmath>

namespace {

// Everything the style's drawing of a row depends on: a row whose key is
// unchanged draws the same pixels.
struct RowKey
{
    QString text;
    QFont font;
    // Icon and palette are held as their cacheKey() numbers, which are quick to compare. Equal
    // palettes built separately may differ here, which costs one more drawing but never a wrong
    // one.
    qint64 icon = 0;
    qint64 palette = 0;
    QBrush background;
    QColor below;
    QSize size;
    QSize decorationSize;
    int state = 0;
    int features = 0;
    int position = 0;
    int displayAlignment = 0;
    int decorationAlignment = 0;
    int decorationPosition = 0;
    int elideMode = 0;
    int direction = 0;
    int checkState = 0;
    bool decorationSelected = false;
    const QWidget* widget = nullptr;
    const QStyle* style = nullptr;
    bool widgetEnabled = false;
    qreal devicePixelRatio = 1;
    int logicalDpi = 0;
    int renderHints = 0;
    int layoutDirection = 0;
    QFont painterFont;
    QPen pen;
    QBrush brush;

    // Compares every field. One added to the struct must be added here and filled in paint, or
    // rows that differ only in it would share an image.
    bool operator==(const RowKey& other) const
    {
        return text == other.text && font == other.font && icon == other.icon && palette == other.palette
            && background == other.background && below == other.below && size == other.size && decorationSize == other.decorationSize
            && state == other.state && features == other.features && position == other.position
            && displayAlignment == other.displayAlignment && decorationAlignment == other.decorationAlignment
            && decorationPosition == other.decorationPosition && elideMode == other.elideMode
            && direction == other.direction && checkState == other.checkState
            && decorationSelected == other.decorationSelected && widget == other.widget && style == other.style
            && widgetEnabled == other.widgetEnabled && devicePixelRatio == other.devicePixelRatio && logicalDpi == other.logicalDpi
            && renderHints == other.renderHints && layoutDirection == other.layoutDirection
            && painterFont == other.painterFont && pen == other.pen && brush == other.brush;
    }
};

size_t qHash(const RowKey& key, size_t seed = 0)
{
    // Uses only part of the key. That is allowed, since equal keys still hash alike; rows
    // differing in the other fields merely collide and are told apart by operator==.
    return qHashMulti(seed, key.text, key.font, key.icon, key.palette, key.size.width(), key.size.height(),
                      key.state, key.features, key.position, key.checkState, key.widget);
}

// Rows are drawn again from their image only on a raster device, moved by
// whole pixels and drawn over what is there, at a whole device pixel ratio.
bool drawsFromImage(const QPainter* painter, qreal devicePixelRatio)
{
    const QPaintEngine* engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    const QTransform transform = painter->combinedTransform();
    // The transform types are ordered by complexity, so anything beyond a plain shift is refused.
    // A shift of 12 passes, while 12.5 would smear the image over neighbouring pixels.
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx())
        || transform.dy() != std::floor(transform.dy()))
        return false;
    return painter->opacity() == 1 && painter->compositionMode() == QPainter::CompositionMode_SourceOver
        && devicePixelRatio == std::floor(devicePixelRatio);
}

qsizetype imageBytes(const QSize& size, qreal devicePixelRatio)
{
    // Four bytes for each device pixel: a row of 200 by 20 at ratio 2 takes 400 * 40 * 4 = 64000
    // bytes.
    return qsizetype(size.width() * devicePixelRatio) * qsizetype(size.height() * devicePixelRatio) * 4;
}

// Set to 1, rows are drawn by the style every time.
bool rowImagesSwitchedOff()
{
    // An unset variable reads as 0 and leaves the images on. The constructor asks once, so a later
    // change does not reach an existing delegate.
    return qEnvironmentVariableIntValue("QUORVELLE_NO_ROW_CACHE") == 1;
}

} // namespace

// Kept for its same-run A/B in bench_pickers: the style shapes each row's
// text several times per paint; a reopened picker's paint takes about half.
struct CachedRowDelegate::RowImages
{
    // The images of two screens of rows, the least that lets a paint find
    // the rows of the one before; a view needing more draws its rows directly.
    static constexpr qsizetype MostBytes = 8 * 1024 * 1024;
    // The cost of an entry is its size in bytes. This limit is only the starting one; paint sets
    // it to two screens of the current viewport.
    QCache<RowKey, QImage> images{MostBytes};
};

CachedRowDelegate::CachedRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    if (!rowImagesSwitchedOff())
        m_rows = std::make_unique<RowImages>();
}

// Defined here, where RowImages is a complete type, as the deletion of m_rows needs it.
CachedRowDelegate::~CachedRowDelegate() = default;

int CachedRowDelegate::fontChange(const QModelIndex&) const
{
    return KeepFont;
}

// The result refers to an entry of m_changed, which a later call with another font can overwrite,
// so copy what has to last.
const CachedRowDelegate::ChangedFont& CachedRowDelegate::changed(const QFont& font, int change) const
{
    // isCopyOf asks whether both fonts share their data, which is cheaper than comparing them. An
    // equal font built separately counts as new and only causes the entries to be made again.
    if (!font.isCopyOf(m_viewFont)) {
        m_viewFont = font;
        for (ChangedFont& kept : m_changed)
            kept.made = false;
    }
    // The mask keeps the index within 0 to 7, one entry for each combination of the change bits.
    ChangedFont& kept = m_changed[change & 7];
    if (!kept.made) {
        kept.font = font;
        if (change & Italic)
            kept.font.setItalic(true);
        // Tested after Italic, so Upright wins if both are set.
        if (change & Upright)
            kept.font.setItalic(false);
        if (change & Bold)
            kept.font.setBold(true);
        kept.metrics = QFontMetrics(kept.font);
        kept.made = true;
    }
    return kept;
}

const QFont& CachedRowDelegate::changedFont(const QFont& font, int change) const
{
    return changed(font, change).font;
}

const QFontMetrics& CachedRowDelegate::changedMetrics(const QFont& font, int change) const
{
    return changed(font, change).metrics;
}

QStyleOptionViewItem CachedRowDelegate::changedOption(const QStyleOptionViewItem& option, int change) const
{
    QStyleOptionViewItem styled = option;
    if (change != KeepFont) {
        const ChangedFont& kept = changed(option.font, change);
        styled.font = kept.font;
        // Font and metrics have to change together, or text would be measured in one font and
        // drawn in another.
        styled.fontMetrics = kept.metrics;
    }
    return styled;
}

void CachedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QStyleOptionViewItem styled = changedOption(option, fontChange(index));
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    // An empty rectangle is sent away here too, as no image can be made of it.
    if (!m_rows || !index.isValid() || styled.rect.isEmpty() || !drawsFromImage(painter, ratio)) {
        QStyledItemDelegate::paint(painter, styled, index);
        return;
    }
    // What QStyledItemDelegate::paint draws, made once per key.
    QStyleOptionViewItem item = styled;
    // Fills a copy. styled stays as it was for the fallbacks below, because
    // QStyledItemDelegate::paint fills its own option from the index.
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Below its rows a tree has its viewport's colour and the row panel;
    // style sheets may draw by more than the option says.
    const auto* tree = qobject_cast<const QTreeView*>(widget);
    const QWidget* viewport = tree ? tree->viewport() : nullptr;
    const QBrush background = viewport ? viewport->palette().brush(viewport->backgroundRole()) : QBrush();
    // A viewport of 400 by 600 at ratio 1 gives 2 * 960000 = 1920000 bytes and is cached. One of
    // 1920 by 1080 gives 16588800, above the limit of 8388608, and its rows are drawn directly.
    const qsizetype screens = viewport ? 2 * imageBytes(viewport->size(), ratio) : 0;
    // The key holds the background as one colour, so a gradient or pattern, whose look depends on
    // the position, cannot be cached.
    if (!viewport || !viewport->autoFillBackground() || background.style() != Qt::SolidPattern
        || style->inherits("QStyleSheetStyle") || screens > RowImages::MostBytes) {
        QStyledItemDelegate::paint(painter, styled, index);
        return;
    }
    // Set at each paint so that the limit follows a resized viewport; lowering it drops images at
    // once.
    m_rows->images.setMaxCost(screens);
    RowKey key;
    key.text = item.text;
    key.font = item.font;
    key.icon = item.icon.cacheKey();
    key.palette = item.palette.cacheKey();
    key.background = item.backgroundBrush;
    key.below = background.color();
    // The size goes in but not the position, so a row that has only scrolled finds its image
    // again.
    key.size = item.rect.size();
    key.decorationSize = item.decorationSize;
    key.state = int(item.state);
    key.features = int(item.features);
    key.position = int(item.viewItemPosition);
    key.displayAlignment = int(item.displayAlignment);
    key.decorationAlignment = int(item.decorationAlignment);
    key.decorationPosition = int(item.decorationPosition);
    key.elideMode = int(item.textElideMode);
    key.direction = int(item.direction);
    key.checkState = int(item.checkState);
    key.decorationSelected = item.showDecorationSelected;
    key.widget = widget;
    key.style = style;
    key.widgetEnabled = widget && widget->isEnabled();
    key.devicePixelRatio = ratio;
    key.logicalDpi = painter->device()->logicalDpiY();
    key.renderHints = int(painter->renderHints());
    key.layoutDirection = int(painter->layoutDirection());
    key.painterFont = painter->font();
    key.pen = painter->pen();
    key.brush = painter->brush();

    // The cache keeps ownership of the image, and a later insert may delete it, so the pointer is
    // used only within this call.
    const QImage* image = m_rows->images.object(key);
    if (!image) {
        // Sized in device pixels; the ratio set next lets the painter go on in the view's
        // coordinates.
        auto* made = new QImage(item.rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        made->setDevicePixelRatio(ratio);
        QPainter rowPainter(made);
        // A new painter starts with defaults, so it takes over the caller's settings, the same
        // ones that went into the key.
        rowPainter.setRenderHints(painter->renderHints());
        rowPainter.setLayoutDirection(painter->layoutDirection());
        rowPainter.setFont(painter->font());
        rowPainter.setPen(painter->pen());
        rowPainter.setBrush(painter->brush());
        // The style draws at the row's place in the view. For a row at (0, 340) this shifts by
        // -340, so that it lands at the top of the image.
        rowPainter.translate(-item.rect.topLeft());
        // What the tree drew below the row, so that the image is opaque and
        // its text blended exactly as on the screen.
        rowPainter.fillRect(item.rect, background);
        QStyleOptionViewItem below = item;
        // The panel is drawn unselected; the selection is left to CE_ItemViewItem, which gets the
        // item with its full state.
        below.state &= ~QStyle::State_Selected;
        style->drawPrimitive(QStyle::PE_PanelItemViewRow, &below, &rowPainter, widget);
        style->drawControl(QStyle::CE_ItemViewItem, &item, &rowPainter, widget);
        // Ends the painting before the insert below, which may delete the image.
        rowPainter.end();
        image = made;
        // insert takes ownership and, if the cost is above the limit, deletes the image at once
        // and returns false, leaving made dangling. With a viewport of 100 by 50 the limit is
        // 40000, so a row of 1200 by 20, costing 96000, is drawn directly.
        if (!m_rows->images.insert(key, made, imageBytes(item.rect.size(), ratio)))
            image = nullptr;
        if (!image) {
            QStyledItemDelegate::paint(painter, styled, index);
            return;
        }
    }
    painter->drawImage(item.rect.topLeft(), *image);
}
