#pragma once
// The two chains that draw areas: the editor's chain, which also draws the
// older series' cards (series 0), and the PN_ chain of series 1 and the
// newer family. Every renderer takes the chain as this one type, and the
// chain of a card comes from its series through renderChainFor alone.

enum class RenderChain { Editor, Pn };

constexpr RenderChain renderChainFor(int cardSeries)
{
    return cardSeries == 0 ? RenderChain::Editor : RenderChain::Pn;
}
