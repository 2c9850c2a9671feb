/*
 * Turns what a live window shows into lines of text, one per fault. A single walk in paint order
 * measures each text at once and gathers two lists: the controls and the areas that may cover
 * them. Later passes compare each control with the covers, with what a tap at its centre hits and
 * with surfaces painted after it, then compare the controls in pairs. Line breaks are recomputed
 * with a text layout, and the ground behind a text is read from one grabbed picture, not from
 * declared colours.
 */
#include "layout_audit.h"

#include "accessibility_audit.h"
#include "item_finder.h"
#include "safe_area_bands.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

namespace corvela::host {

namespace {

// QQuickText's enums, as its properties give them.
constexpr int kElideNone = Qt::ElideNone;
constexpr int kNoWrap = 0;
constexpr int kWrapAnywhere = 3;
constexpr int kPlainText = 0;
constexpr int kAutoText = 2;
constexpr int kFixedSize = 0;

bool insideNamed(const QQuickItem &item, const char *objectName)
{
    for (const QQuickItem *at = &item; at; at = at->parentItem())
        if (at->objectName() == QLatin1String(objectName))
            return true;
    return false;
}

// A control that is switched off (its own `enabled` too, as a button declares one) is not held
// to the contrast of text to read.
bool isEnabledAll(const QQuickItem &item)
{
    for (const QQuickItem *at = &item; at; at = at->parentItem())
        if (!at->isEnabled() || !at->property("enabled").toBool())
            return false;
    return true;
}

// The screen the rider acts on: the topmost shown entry of the navigator's stack (a page, or a
// dialog over the page below it); null when the window shows no stack.
const QQuickItem *topEntry(const QList<QQuickItem *> &items, const ItemFinder &finder)
{
    const QQuickItem *top = nullptr;
    for (const QQuickItem *item : items) {
        // An entry is recognised by having both properties. On equal z the later one in paint
        // order wins.
        if (item->property("route").isValid() && item->property("isDialog").isValid() && finder.isShown(*item) &&
            (!top || item->z() >= top->z()))
            top = item;
    }
    return top;
}

// Whether `item` belongs to a stack entry below the top one: dimmed behind a dialog, or hidden.
bool belowTop(const QQuickItem &item, const QQuickItem *top)
{
    if (!top)
        return false;
    // The nearest entry decides: the top one means not below, another one means below. An item
    // outside every entry climbs to the root and stays in the audit.
    for (const QQuickItem *at = &item; at; at = at->parentItem()) {
        if (at == top)
            return false;
        if (at->property("route").isValid() && at->property("isDialog").isValid())
            return true;
    }
    return false;
}

bool hasLetters(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Line breaks are recomputed from the raw string, where markup would be measured as text. The auto
// format counts as plain only when Qt's own guess finds no markup.
bool isPlain(const QQuickItem &text)
{
    const int format = text.property("textFormat").toInt();
    return format == kPlainText || (format == kAutoText && !Qt::mightBeRichText(text.property("text").toString()));
}

// Takes up to 12 characters on either side of the break: at 5 the part before the bar is
// characters 0 to 4, at 20 it is 8 to 19.
QString around(const QString &text, int at)
{
    return text.mid(std::max(0, at - 12), std::min<int>(at, 12)) + QStringLiteral("|") + text.mid(at, 12);
}

// Where the text's lines break, laid out as the item lays it out; empty when the item shows a
// different number of lines (then nothing is said).
std::optional<QList<int>> lineBreaks(const QQuickItem &item, const QString &text, int wrapMode)
{
    const qreal width = item.width() - item.property("leftPadding").toReal() - item.property("rightPadding").toReal();
    if (width <= 0)
        return std::nullopt;
    QTextLayout layout(text, item.property("font").value<QFont>());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapMode(wrapMode));
    layout.setTextOption(option);
    QList<int> breaks;
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
        // A break is the offset of the next line's first character; the last line ends at the
        // text's size, which is no break.
        const int end = line.textStart() + line.textLength();
        if (end < text.size())
            breaks.append(end);
    }
    layout.endLayout();
    const int maxLines = item.property("maximumLineCount").toInt();
    const int shown = item.property("lineCount").toInt();
    // The item's own line count checks the recomputation: five computed lines with a maximum of
    // three must show as three, or the two layouts differ. Of the four breaks, two then remain.
    if (shown != std::min(lines, maxLines > 0 ? maxLines : lines))
        return std::nullopt;
    // The last line shown ends in an ellipsis or the text's end, not in a break.
    while (breaks.size() >= shown)
        breaks.removeLast();
    return breaks;
}

void auditText(const QQuickItem &item, QStringList &found)
{
    const QString text = item.property("text").toString();
    if (text.trimmed().isEmpty() || !isPlain(item))
        return;
    const QString who = ItemFinder::describe(item);
    const int elide = item.property("elide").toInt();
    const int wrapMode = item.property("wrapMode").toInt();
    if (elide == kElideNone && item.property("truncated").toBool())
        found.append(who + QStringLiteral(": cut without an ellipsis"));
    const qreal contentWidth = item.property("contentWidth").toReal();
    if (elide == kElideNone && contentWidth > item.width() + 1)
        found.append(who + QStringLiteral(": runs out of its box (%1 wide in %2)")
                               .arg(qRound(contentWidth))
                               .arg(qRound(item.width())));
    // A break inside a word is permitted by wrap-anywhere and cannot arise without wrapping. A
    // text that fits its font to its box may be drawn in another size than its font property
    // gives, so recomputed breaks would mislead.
    if (wrapMode == kNoWrap || wrapMode == kWrapAnywhere || item.property("fontSizeMode").toInt() != kFixedSize)
        return;
    if (const auto breaks = lineBreaks(item, text, wrapMode)) {
        for (const int at : *breaks) {
            // Both neighbours must be letters or digits: a break after a space or hyphen passes,
            // one between "conf" and "irm" is reported.
            if (at > 0 && text.at(at - 1).isLetterOrNumber() && text.at(at).isLetterOrNumber())
                found.append(who + QStringLiteral(": wraps inside a word (\"%1\")").arg(around(text, at)));
        }
    }
}

// Relative luminance of an sRGB colour: each channel is made linear before it is weighted, giving
// 0 for black and 1 for white.
double luminance(QColor c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor over(QColor top, qreal alpha, QColor ground)
{
    const auto mix = [alpha](double a, double b) { return a * alpha + b * (1 - alpha); };
    return QColor::fromRgbF(float(mix(top.redF(), ground.redF())), float(mix(top.greenF(), ground.greenF())),
                            float(mix(top.blueF(), ground.blueF())));
}

qreal shownOpacity(const QQuickItem &item)
{
    qreal opacity = 1;
    for (const QQuickItem *at = &item; at; at = at->parentItem())
        opacity *= at->opacity();
    return opacity;
}

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The ground a text is drawn on: the commonest colour in its box that is not the text's own.
std::optional<QColor> groundOf(const QImage &image, QRect box, QRgb ink)
{
    box &= image.rect();
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
            // Pixels close to the ink are left out. Blended glyph edges spread over many colours,
            // while a flat ground gathers under one key and wins the count.
            if (distance(pixel, ink) > 60)
                ++counts[pixel];
        }
    if (counts.isEmpty())
        return std::nullopt;
    const auto best = std::max_element(counts.cbegin(), counts.cend());
    return QColor(best.key());
}

void auditContrast(const QQuickItem &item, const ItemFinder &finder, const QImage &image, QStringList &found)
{
    const QString text = item.property("text").toString();
    // A faded item shows something the rider cannot use now (an expired code), as a disabled one.
    if (!hasLetters(text) || !isEnabledAll(item) || shownOpacity(item) < 0.99)
        return;
    const QColor declared = item.property("color").value<QColor>();
    // Only the part left after clipping is sampled; a sliver under two pixels either way is
    // skipped.
    const QRectF box = item.mapRectToScene(item.boundingRect()) & finder.shownRect(item);
    if (box.width() < 2 || box.height() < 2)
        return;
    const qreal alpha = declared.alphaF() * shownOpacity(item);
    const QColor opaqueInk = declared.toRgb();
    const auto ground = groundOf(image, box.toAlignedRect(), opaqueInk.rgb() | 0xFF000000u);
    if (!ground)
        return;
    // The rider sees the blended colour, so a translucent ink is mixed with the ground first:
    // white at alpha 0.6 on black becomes a grey of 0.6 in each channel.
    const QColor ink = over(opaqueInk, alpha, *ground);
    const QFont font = item.property("font").value<QFont>();
    // A font sized in points reports a pixel size of -1. Points are converted at 96 pixels per
    // inch, so 18 points is 24 pixels and counts as large.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 4 / 3);
    const bool large = pixels >= 24 || (pixels >= 19 && font.bold());
    // The brand's orange is the main action's colour: held to the large-text level.
    const QColor brand(0xFE, 0x5F, 0x00);
    const auto isBrand = [&brand](QColor c) { return distance(c.rgb(), brand.rgb()) < 24; };
    const double needed =
        large || isBrand(opaqueInk) || isBrand(*ground) ? LayoutAudit::kMinLargeContrast : LayoutAudit::kMinContrast;
    const double ratio = LayoutAudit::contrast(ink, *ground);
    // The tolerance keeps a ratio that prints as 4.50 from being reported as below 4.5: 4.496
    // passes, 4.49 does not.
    if (ratio + 0.005 < needed)
        found.append(ItemFinder::describe(item) + QStringLiteral(": contrast %1:1 (%2 on %3), below %4:1")
                                                      .arg(ratio, 0, 'f', 2)
                                                      .arg(ink.name(), ground->name())
                                                      .arg(needed, 0, 'f', 1));
}

// A tappable item gathered by problems(). The rectangle is its shown part in scene coordinates,
// and paintIndex is its place in the paint-order list, from which paintedOver() searches on. The
// owner may be null; reports then name the item itself.
struct Control
{
    const QQuickItem *item;
    const QQuickItem *owner;
    QRectF rect;
    qsizetype paintIndex;
};

// A solid surface (a card, a sheet) drawn over `control`'s centre that is no part of it: the rider
// sees no control there, though a tap may reach it.
const QQuickItem *paintedOver(const Control &control, const QList<QQuickItem *> &items, const ItemFinder &finder)
{
    const QPointF centre = control.rect.center();
    for (qsizetype i = control.paintIndex + 1; i < items.size(); ++i) {
        const QQuickItem *item = items[i];
        // The control's own background and content do not cover it: skipped are surfaces that
        // contain it, lie within its named owner or lie within the control.
        if (!item->inherits("QQuickRectangle") || item->isAncestorOf(control.item) ||
            (control.owner && control.owner->isAncestorOf(item)) || control.item->isAncestorOf(item))
            continue;
        const QColor colour = item->property("color").value<QColor>();
        // A surface below 0.9 in its colour's alpha or in its inherited opacity lets the control
        // show through and does not count.
        if (colour.alphaF() < 0.9 || shownOpacity(*item) < 0.9 || !finder.shownRect(*item).contains(centre))
            continue;
        return item;
    }
    return nullptr;
}

// Two touch areas of one control (its named owner), or one inside the other in the item tree.
bool sameControl(const Control &a, const Control &b)
{
    return a.owner == b.owner || a.item->isAncestorOf(b.item) || b.item->isAncestorOf(a.item) ||
           (a.owner && a.owner->isAncestorOf(b.item)) || (b.owner && b.owner->isAncestorOf(a.item));
}

// More than one pixel is needed both ways, so neighbours that share an edge or meet by a rounding
// error pass.
bool overlaps(const QRectF &a, const QRectF &b)
{
    const QRectF both = a & b;
    return both.width() > 1 && both.height() > 1;
}

} // namespace

// The lighter colour is put on top, so the argument order does not matter; black and white give
// 1.05 / 0.05 = 21.
double LayoutAudit::contrast(QColor a, QColor b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QStringList LayoutAudit::problems(QQuickWindow &window)
{
    QStringList found;
    const ItemFinder finder(window);
    const QList<QQuickItem *> items = finder.paintOrder();
    const QImage image = window.grabWindow().convertToFormat(QImage::Format_RGB32);

    const QQuickItem *top = topEntry(items, finder);

    QList<Control> controls;
    QList<std::pair<QRectF, QString>> covers;
    // This walk must finish before any control is judged, because a toast or another control that
    // covers it may come later in paint order.
    for (qsizetype index = 0; index < items.size(); ++index) {
        const QQuickItem *item = items[index];
        if (!finder.isShown(*item))
            continue;
        if (item->objectName() == QLatin1String(SafeAreaBands::kObjectName))
            covers.append({finder.shownRect(*item), QStringLiteral("the phone's status bar or home indicator")});
        else if (item->objectName() == QLatin1String("toast"))
            covers.append({finder.shownRect(*item), QStringLiteral("the toast")});
        // Covers are recorded before this test, so a safe-area band, itself skipped here, still
        // counts against the controls beneath it.
        if (insideNamed(*item, SafeAreaBands::kObjectName) || belowTop(*item, top))
            continue;
        if (item->inherits("QQuickText")) {
            auditText(*item, found);
            if (!image.isNull())
                auditContrast(*item, finder, image, found);
        }
        // A toast's own controls are left out, as they would otherwise be reported as lying under
        // the toast.
        if (AccessibilityAudit::insideIgnored(*item) || !ItemFinder::takesInput(*item, true) ||
            AccessibilityAudit::isContainer(*item) || insideNamed(*item, "toast"))
            continue;
        const QRectF rect = finder.shownRect(*item);
        controls.append({item, AccessibilityAudit::namedOwner(*item), rect, index});
    }

    for (const Control &control : std::as_const(controls)) {
        const QString who = ItemFinder::describe(control.owner ? *control.owner : *control.item);
        for (const auto &[rect, what] : std::as_const(covers)) {
            if (overlaps(control.rect, rect))
                found.append(who + QStringLiteral(": under ") + what);
        }
        // The hit is a fault only when it is another gathered control. In any other case, even
        // when the tap reaches this control, the surfaces painted later are still checked, since a
        // plain rectangle can hide a control without taking its input.
        const QQuickItem *hit = finder.inputItemAt(control.rect.center(), true);
        const auto hitControl =
            std::find_if(controls.cbegin(), controls.cend(), [hit](const Control &c) { return c.item == hit; });
        if (hit && hitControl != controls.cend() && !sameControl(control, *hitControl))
            found.append(who + QStringLiteral(": covered, a tap at its centre lands on ") +
                         ItemFinder::describe(hitControl->owner ? *hitControl->owner : *hit));
        else if (const QQuickItem *over = paintedOver(control, items, finder))
            found.append(who + QStringLiteral(": covered by ") + ItemFinder::describe(*over));
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const Control &a = controls[i];
            const Control &b = controls[j];
            if (sameControl(a, b) || !overlaps(a.rect, b.rect))
                continue;
            // For a 20 by 20 button inside a 100 by 40 row the intersection equals the button, so
            // the pair passes; if the button sticks out, the intersection equals neither.
            const QRectF both = a.rect & b.rect;
            // One laid wholly inside the other: a close button in a pill, a row's own action.
            if (both == a.rect || both == b.rect)
                continue;
            found.append(ItemFinder::describe(a.owner ? *a.owner : *a.item) + QStringLiteral(": overlaps ") +
                         ItemFinder::describe(b.owner ? *b.owner : *b.item));
        }
    }
    // Several touch areas of one owner can yield the same line, which is kept once.
    found.removeDuplicates();
    return found;
}

} // namespace corvela::host
