/*
 * Stacks foldable pages in a vertical layout and keeps the free height in the right place. A click
 * on a page's button runs toggleVisibility(), which records the state, shows or hides the content
 * and signals the box, and the box then updates its bottom stretch. The page list and the tag list
 * run in parallel, and the layout holds the pages in the same order with at most one stretch after
 * them. Code that inserts or removes pages must keep all three in step.
 */
#include "widgets/fields/lumotoolbox.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayoutItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPalette headerPalette(QPalette palette)
{
    const QColor white(255, 255, 255);
    const QColor grey(128, 128, 128);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, white);
        palette.setColor(group, QPalette::Base, white);
        palette.setColor(group, QPalette::Window, grey);
    }
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(106, 104, 100));
    palette.setColor(QPalette::Disabled, QPalette::Base, grey);
    palette.setColor(QPalette::Disabled, QPalette::Window, grey);
    return palette;
}

} // namespace

LumoToolBoxPage::LumoToolBoxPage(QWidget* content, int id, QWidget* parent)
    : QWidget(parent), m_content(content), m_id(id)
{
    m_header = new QLabel(this);
    m_header->setAutoFillBackground(true);
    m_header->setMargin(2);
    m_header->setIndent(5);
    // The vertical Maximum keeps the header at its natural height, so free space goes elsewhere.
    m_header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_header->setPalette(headerPalette(m_header->palette()));

    m_button = new QToolButton(this);
    m_button->setCheckable(true);
    // Matches the initial m_expanded, and comes before the connect below, so building a page
    // signals nothing.
    m_button->setChecked(true);
    m_button->setAutoRaise(true);
    QIcon icon;
    // On is the checked, open state, so an open page shows the icon for hiding.
    icon.addFile(QStringLiteral(":/icons/hideGroup.png"), QSize(), QIcon::Normal, QIcon::On);
    icon.addFile(QStringLiteral(":/icons/showGroup.png"), QSize(), QIcon::Normal, QIcon::Off);
    m_button->setIcon(icon);

    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(m_header);
    headerRow->addWidget(m_button);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addLayout(headerRow);
    if (m_content)
        m_layout->addWidget(m_content);
    setContentsMargins(0, 0, 0, 0);

    connect(m_button, &QToolButton::toggled, this, &LumoToolBoxPage::toggleVisibility);
}

void LumoToolBoxPage::setTitle(const QString& title)
{
    m_header->setText(title);
}

void LumoToolBoxPage::toggleVisibility(bool visible)
{
    // Stored before the signal goes out, because the box reads isExpanded() when it handles it.
    m_expanded = visible;
    if (m_content)
        m_content->setVisible(visible);
    emit visibilityChanged(visible);
}

void LumoToolBoxPage::setExpandedQuietly(bool expanded)
{
    m_expanded = expanded;
    if (m_content)
        m_content->setVisible(expanded);
    // Without the disconnect, setChecked() would run toggleVisibility() and emit the signal. The
    // box's stretch is not updated from here, so the caller has to do it.
    disconnect(m_button, &QToolButton::toggled, this, &LumoToolBoxPage::toggleVisibility);
    m_button->setChecked(expanded);
    connect(m_button, &QToolButton::toggled, this, &LumoToolBoxPage::toggleVisibility);
}

QWidget* LumoToolBoxPage::takeContent()
{
    QWidget* content = m_content;
    m_content = nullptr;
    if (content) {
        m_layout->removeWidget(content);
        // Without a parent the content is no longer deleted along with the page.
        content->setParent(nullptr);
    }
    return content;
}

LumoToolBox::LumoToolBox(QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout;
    m_layout->setContentsMargins(0, 0, 0, 0);
    setLayout(m_layout);
}

LumoToolBoxPage* LumoToolBox::page(int position) const
{
    // Null for a position outside the list, so callers test the result.
    return position >= 0 && position < count() ? m_pages.at(position) : nullptr;
}

void LumoToolBox::addPage(const LumoToolBoxPageSettings& settings)
{
    insertPage(count(), settings);
}

void LumoToolBox::insertPage(int index, const LumoToolBoxPageSettings& settings)
{
    // A position outside the list would corrupt the page and tag lists.
    index = std::clamp(index, 0, count());
    auto* page = new LumoToolBoxPage(settings.widget(), settings.id(), this);
    // With index at most count(), a page appended while the stretch is there goes in above it, and
    // the stretch stays last.
    m_layout->insertWidget(index, page, 0);
    // Numbered by the pages already there, not by position: an untitled page put first in a box of
    // two is "Page 3".
    const QString title = settings.title().isEmpty() ? tr("Page %1").arg(count() + 1) : settings.title();
    page->setTitle(title);
    m_tags.insert(index, settings.tag());
    m_pages.insert(index, page);
    page->setExpanding(settings.isExpanding());
    connect(page, &LumoToolBoxPage::visibilityChanged, this, &LumoToolBox::pageVisibilityChanged);
}

void LumoToolBox::removePage(int id)
{
    // Runs backwards so that a removal does not shift the entries still to be visited. Ids need
    // not be unique; each page with this id goes.
    for (int i = count() - 1; i >= 0; --i) {
        LumoToolBoxPage* page = m_pages.at(i);
        if (page->id() != id)
            continue;
        m_layout->removeWidget(page);
        m_pages.removeAt(i);
        m_tags.removeAt(i);
        // The content must leave first, or deleting the page would delete it too.
        page->takeContent();
        delete page;
    }
}

void LumoToolBox::setItemText(int id, const QString& text)
{
    for (LumoToolBoxPage* page : std::as_const(m_pages)) {
        if (page->id() != id)
            continue;
        // The window title is what currentItemText() reads back, so it is kept equal to the
        // header.
        if (page->content())
            page->content()->setWindowTitle(text);
        page->setTitle(text);
    }
}

LumoToolBoxPage* LumoToolBox::currentPage() const
{
    return page(m_currentIndex);
}

void LumoToolBox::setCurrentIndex(int index)
{
    if (index == m_currentIndex)
        return;
    // The index is stored as given. With no page at that position the item texts read as empty.
    // Choosing a page here does not open or fold it.
    m_currentIndex = index;
    emit currentIndexChanged(index);
}

void LumoToolBox::setCurrentItemText(const QString& text)
{
    if (LumoToolBoxPage* page = currentPage()) {
        if (page->content())
            page->content()->setWindowTitle(text);
        page->setTitle(text);
    }
    emit currentItemTextChanged(text);
}

void LumoToolBox::setCurrentItemName(const QString& name)
{
    if (LumoToolBoxPage* page = currentPage()) {
        if (page->content())
            page->content()->setObjectName(name);
    }
    emit currentItemNameChanged(name);
}

QString LumoToolBox::currentItemText() const
{
    LumoToolBoxPage* page = currentPage();
    return page && page->content() ? page->content()->windowTitle() : QString();
}

QString LumoToolBox::currentItemName() const
{
    LumoToolBoxPage* page = currentPage();
    return page && page->content() ? page->content()->objectName() : QString();
}

QList<QVariant> LumoToolBox::pageVisibilities() const
{
    QList<QVariant> flags;
    flags.reserve(m_pages.size());
    for (LumoToolBoxPage* page : m_pages)
        flags.append(page->isExpanded());
    return flags;
}

void LumoToolBox::setPageVisibilities(const QList<QVariant>& visibilities)
{
    // Matched by position. With three pages and two stored flags the third page keeps its state;
    // surplus flags are ignored.
    const int n = std::min(count(), static_cast<int>(visibilities.size()));
    for (int i = 0; i < n; ++i) {
        const bool expanded = visibilities.at(i).toBool();
        LumoToolBoxPage* page = m_pages.at(i);
        if (expanded != page->isExpanded())
            page->setExpandedQuietly(expanded);
    }
    // The quiet changes above sent no signal to the box, so the stretch is brought up to date once
    // here.
    updateStretch();
}

QList<int> LumoToolBox::visiblePageIds() const
{
    QList<int> ids;
    for (LumoToolBoxPage* page : m_pages) {
        if (page->isExpanded())
            ids.append(page->id());
    }
    return ids;
}

// Goes through the buttons, so unlike setPageVisibilities() each changed page emits
// visibilityChanged and the stretch follows by itself. Ids that match no page have no effect.
void LumoToolBox::setVisiblePageIds(const QList<int>& ids)
{
    // A copy: toggling may run user slots that change the page list.
    const QList<LumoToolBoxPage*> pages = m_pages;
    for (LumoToolBoxPage* page : pages) {
        const bool wanted = ids.contains(page->id());
        if (page->isExpanded() != wanted)
            page->button()->toggle();
    }
}

void LumoToolBox::pageVisibilityChanged(bool)
{
    updateStretch();
}

bool LumoToolBox::hasBottomStretch() const
{
    // Each page is one layout item, so any surplus is the stretch: three pages and four items mean
    // it is there.
    return m_layout->count() > count();
}

// Keeps one rule: the stretch is there unless an open page is an expanding one, which then takes
// the free height itself. With all pages folded, or only non-expanding ones open, the stretch
// holds them at the top. It is added only when absent, so there is never a second one.
void LumoToolBox::updateStretch()
{
    bool anyExpanded = false;
    bool expandingOpen = false;
    for (LumoToolBoxPage* page : std::as_const(m_pages)) {
        if (!page->isExpanded())
            continue;
        anyExpanded = true;
        if (page->isExpanding())
            expandingOpen = true;
    }
    const bool stretchThere = hasBottomStretch();
    if (!anyExpanded) {
        if (!stretchThere)
            m_layout->addStretch(0);
        return;
    }
    if (stretchThere) {
        // takeAt() hands the item over without deleting it, hence the delete. The last item is the
        // stretch, because pages are inserted above it.
        if (expandingOpen)
            delete m_layout->takeAt(m_layout->count() - 1);
        return;
    }
    if (!expandingOpen)
        m_layout->addStretch(0);
}
