/*
 * Holds one program-wide transition table behind a getter and a setter, fills it from the
 * preview's effects library, and paints pictures with one colour left out. Installing replaces the
 * whole table, so a reference obtained earlier from transitionTable() sees the new contents.
 */
#include "window/preview/transition_effects.h"

#include <QPainter>

namespace qm::window {
namespace {

TransitionTable& table()
{
    // Built on first use, so a call during static initialisation still finds it.
    static TransitionTable t;
    return t;
}

} // namespace

const TransitionTable& transitionTable()
{
    return table();
}

void setTransitionTable(TransitionTable t)
{
    table() = std::move(t);
}

void drawWithoutBlack(QPainter& painter, const QRect& target, const QImage& picture, QRgb key)
{
    if (picture.isNull())
        return;
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        // Alpha is masked off on both sides, so the keys 0 and 0xFF000000 both match black.
        for (int x = 0; x < keyed.width(); ++x)
            if ((row[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                row[x] = 0;
    }
    painter.drawImage(target, keyed);
}

} // namespace qm::window

#include "preview/effects.h"

namespace qm::window {

void installPreviewEffects()
{
    TransitionTable t;
    t.proc = [](int style) -> TransitionProc {
        const qm::preview::TEffect* row = qm::preview::EffectRow(style);
        if (!row || !row->Proc)
            return {};
        return [proc = row->Proc](QImage& dest, const QImage& incoming, int w, int h, int x, int y, int progress) {
            proc(dest, incoming, w, h, x, y, progress);
        };
    };
    t.name = [](int style) { return qm::preview::StyleName(style).toStdString(); };
    setTransitionTable(std::move(t));
}

} // namespace qm::window
