#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

// What a page of a LumoToolBox is made of; the page takes the widget over.
class LumoToolBoxPageSettings
{
public:
    QWidget* widget() const { return m_widget; }
    void setWidget(QWidget* widget) { m_widget = widget; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool isExpanding() const { return m_expanding; }
    void setExpanding(bool expanding) { m_expanding = expanding; }
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }

private:
    QWidget* m_widget = nullptr;
    QString m_title;
    int m_tag = 0;
    bool m_expanding = false;
    int m_id = 0;
};

// One titled page: a grey header with a fold button above its content.
class LumoToolBoxPage : public QWidget
{
    Q_OBJECT
public:
    LumoToolBoxPage(QWidget* content, int id, QWidget* parent);

    QWidget* content() const { return m_content; }
    int id() const { return m_id; }
    bool isExpanded() const { return m_expanded; }
    bool isExpanding() const { return m_expanding; }
    void setExpanding(bool expanding) { m_expanding = expanding; }
    QLabel* header() const { return m_header; }
    QToolButton* button() const { return m_button; }

    void setTitle(const QString& title);
    // Opens or folds without emitting visibilityChanged.
    void setExpandedQuietly(bool expanded);
    // Lets go of the content, which then belongs to the caller.
    QWidget* takeContent();

signals:
    void visibilityChanged(bool visible);

public slots:
    void toggleVisibility(bool visible);

private:
    QWidget* m_content;
    int m_id;
    bool m_expanding = false;
    bool m_expanded = true;
    QLabel* m_header;
    QToolButton* m_button;
    QVBoxLayout* m_layout;
};

// A vertical stack of titled pages that fold open and shut one by one; any
// number may be open at once. Users keep the open pages in their settings
// through pageVisibilities() or visiblePageIds().
class LumoToolBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(QString currentItemText READ currentItemText WRITE setCurrentItemText NOTIFY currentItemTextChanged)
    Q_PROPERTY(QString currentItemName READ currentItemName WRITE setCurrentItemName NOTIFY currentItemNameChanged)
public:
    explicit LumoToolBox(QWidget* parent = nullptr);

    int count() const { return static_cast<int>(m_pages.size()); }
    LumoToolBoxPage* page(int position) const;
    QList<int> tags() const { return m_tags; }

    int currentIndex() const { return m_currentIndex; }
    QString currentItemText() const;
    QString currentItemName() const;

    QList<QVariant> pageVisibilities() const;
    void setPageVisibilities(const QList<QVariant>& visibilities);
    QList<int> visiblePageIds() const;
    void setVisiblePageIds(const QList<int>& ids);

    // Whether a stretch below the last page takes the free height.
    bool hasBottomStretch() const;

public slots:
    void addPage(const LumoToolBoxPageSettings& settings);
    void insertPage(int index, const LumoToolBoxPageSettings& settings);
    void removePage(int id);
    void setItemText(int id, const QString& text);
    void setCurrentIndex(int index);
    void setCurrentItemText(const QString& text);
    void setCurrentItemName(const QString& name);
    void pageVisibilityChanged(bool visible);

signals:
    void currentIndexChanged(int index);
    void currentItemTextChanged(const QString& text);
    void currentItemNameChanged(const QString& name);

private:
    LumoToolBoxPage* currentPage() const;
    void updateStretch();

    QVBoxLayout* m_layout;
    QList<LumoToolBoxPage*> m_pages;
    QList<int> m_tags;
    int m_currentIndex = 0;
};
