#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>

#include <memory>

// The base of the node trees' delegates: a subclass only chooses each row's
// font; the fonts it derives are kept, and each drawn row is kept as an
// image that is drawn again while nothing it shows has changed.
class CachedRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CachedRowDelegate(QObject* parent = nullptr);
    ~CachedRowDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Whether rows are kept as images; read from the environment when the
    // delegate is made.
    bool keepsRowImages() const { return m_rows != nullptr; }

protected:
    // How a row's font differs from the view's.
    enum FontChange {
        KeepFont = 0,
        Italic = 1,
        Upright = 2,
        Bold = 4
    };
    // The font (and its metrics) of the row before the item's own data is
    // read into the option; nothing by default.
    virtual int fontChange(const QModelIndex& index) const;
    // The view's font with the change applied, made once per font.
    const QFont& changedFont(const QFont& font, int change) const;
    const QFontMetrics& changedMetrics(const QFont& font, int change) const;
    // The option with the row's font.
    QStyleOptionViewItem changedOption(const QStyleOptionViewItem& option, int change) const;

private:
    struct ChangedFont
    {
        QFont font;
        QFontMetrics metrics{QFont()};
        bool made = false;
    };
    const ChangedFont& changed(const QFont& font, int change) const;

    struct RowImages;
    mutable QFont m_viewFont;
    mutable ChangedFont m_changed[8];
    std::unique_ptr<RowImages> m_rows;
};
