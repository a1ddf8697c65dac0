/*
 * Supplies the settings for a download or a preview and lends them to the renderers' globals for
 * one scope. ScopedRenderFlags saves the five globals on construction and restores them on
 * destruction, so nested scopes unwind to the outer values.
 */
#include "generate/render_context.h"

#include "model/globals.h"

namespace qm::generate {

qm::CivilDateTime RenderContext::moment() const
{
    // The source is asked anew on each call, so two calls can differ unless now returns a fixed
    // moment.
    return now ? now() : qm::LocaleFormats::instance().now();
}

RenderContext RenderContext::download(int cardSeries)
{
    RenderContext c;
    c.cardSeries = cardSeries;
    return c;
}

ScopedRenderFlags::ScopedRenderFlags(const RenderContext& context)
    : genMode_(GenMode), browseMode_(BrowseMode), dialHandsOff_(DialHandsOff), interactiveView_(InteractiveView),
      cardSeries_(CardSeries)
{
    // The initialisers have already saved the old values; writing first would lose them.
    GenMode = context.genMode;
    BrowseMode = context.browseMode;
    DialHandsOff = context.dialHandsOff;
    InteractiveView = context.interactiveView;
    CardSeries = context.cardSeries;
}

ScopedRenderFlags::~ScopedRenderFlags()
{
    GenMode = genMode_;
    BrowseMode = browseMode_;
    DialHandsOff = dialHandsOff_;
    InteractiveView = interactiveView_;
    CardSeries = cardSeries_;
}

RenderContext RenderContext::preview()
{
    RenderContext c;
    c.cardSeries = 1;
    c.browseMode = 1;
    return c;
}

} // namespace qm::generate
