/*
 * Declares one drawing procedure per row of the effect table, and a guard that makes the shared
 * random generator repeat a sequence. The table in effects.cpp passes each styleN as a template
 * argument to run, which checks the pictures, cuts the size, clamps the progress values and hands
 * over a Frame. A style can therefore count on W and H of at least 1, X within 0..W, Y within 0..H
 * and P within 0..1000. A FixedSequence has to be alive around the draws that should repeat, since
 * its constructor replaces the generator's state and its destructor restores it.
 */
#pragma once
// The procedures of the effect table's rows, one per row (styleN is row N).
// Rows 1..57, 129..136 and 173..176 are in rect_effects.cpp; 119..123 and
// 168..172 in pixel_effects.cpp; the others in region_effects.cpp.

#include "preview/effect_drawing.h"
#include "preview/effects.h"

namespace qm::preview::styles {

using drawing::Frame;

// For the styles whose sequence is fixed for the transition: while alive,
// the shared generator runs the sequence seeded by the new picture; its own
// state comes back afterwards.
class FixedSequence {
public:
    // Both members are set before the body changes the generator, so saved_ holds the outside
    // state; TransitionSeed draws nothing from it. The seed is a hash over all pixels, so each
    // guard costs a full pass over the picture.
    explicit FixedSequence(const QImage& I) : saved_(SharedEffectRandom().RandSeed), seed_(TransitionSeed(I))
    {
        // From here on, direct calls to SharedEffectRandom() follow the seeded sequence too,
        // because the state belongs to the one generator and not to this object.
        SharedEffectRandom().RandSeed = seed_;
    }
    // Runs on early returns as well. Nested guards unwind in reverse order, so the outermost one
    // brings back the state from before them all.
    ~FixedSequence() { SharedEffectRandom().RandSeed = saved_; }
    // A copy would write saved_ back a second time when it ended, undoing whatever had been drawn
    // in between.
    FixedSequence(const FixedSequence&) = delete;
    FixedSequence& operator=(const FixedSequence&) = delete;
    // Each draw moves the shared state on, so frames match only if they make the same calls in the
    // same order.
    int random(int n) { return SharedEffectRandom().Random(n); }

private:
    uint32_t saved_;
    uint32_t seed_;
};

// The signature has to match the template parameter of run, void (*)(Frame&). A further style also
// needs its row in kTable and a higher EffectCount, and the rows before it must keep their places.
void style1(Frame& f);
void style2(Frame& f);
void style3(Frame& f);
void style4(Frame& f);
void style5(Frame& f);
void style6(Frame& f);
void style7(Frame& f);
void style8(Frame& f);
void style9(Frame& f);
void style10(Frame& f);
void style11(Frame& f);
void style12(Frame& f);
void style13(Frame& f);
void style14(Frame& f);
void style15(Frame& f);
void style16(Frame& f);
void style17(Frame& f);
void style18(Frame& f);
void style19(Frame& f);
void style20(Frame& f);
void style21(Frame& f);
void style22(Frame& f);
void style23(Frame& f);
void style24(Frame& f);
void style25(Frame& f);
void style26(Frame& f);
void style27(Frame& f);
void style28(Frame& f);
void style29(Frame& f);
void style30(Frame& f);
void style31(Frame& f);
void style32(Frame& f);
void style33(Frame& f);
void style34(Frame& f);
void style35(Frame& f);
void style36(Frame& f);
void style37(Frame& f);
void style38(Frame& f);
void style39(Frame& f);
void style40(Frame& f);
void style41(Frame& f);
void style42(Frame& f);
void style43(Frame& f);
void style44(Frame& f);
void style45(Frame& f);
void style46(Frame& f);
void style47(Frame& f);
void style48(Frame& f);
void style49(Frame& f);
void style50(Frame& f);
void style51(Frame& f);
void style52(Frame& f);
void style53(Frame& f);
void style54(Frame& f);
void style55(Frame& f);
void style56(Frame& f);
void style57(Frame& f);
void style58(Frame& f);
void style59(Frame& f);
void style60(Frame& f);
void style61(Frame& f);
void style62(Frame& f);
void style63(Frame& f);
void style64(Frame& f);
void style65(Frame& f);
void style66(Frame& f);
void style67(Frame& f);
void style68(Frame& f);
void style69(Frame& f);
void style70(Frame& f);
void style71(Frame& f);
void style72(Frame& f);
void style73(Frame& f);
void style74(Frame& f);
void style75(Frame& f);
void style76(Frame& f);
void style77(Frame& f);
void style78(Frame& f);
void style79(Frame& f);
void style80(Frame& f);
void style81(Frame& f);
void style82(Frame& f);
void style83(Frame& f);
void style84(Frame& f);
void style85(Frame& f);
void style86(Frame& f);
void style87(Frame& f);
void style88(Frame& f);
void style89(Frame& f);
void style90(Frame& f);
void style91(Frame& f);
void style92(Frame& f);
void style93(Frame& f);
void style94(Frame& f);
void style95(Frame& f);
void style96(Frame& f);
void style97(Frame& f);
void style98(Frame& f);
void style99(Frame& f);
void style100(Frame& f);
void style101(Frame& f);
void style102(Frame& f);
void style103(Frame& f);
void style104(Frame& f);
void style105(Frame& f);
void style106(Frame& f);
void style107(Frame& f);
void style108(Frame& f);
void style109(Frame& f);
void style110(Frame& f);
void style111(Frame& f);
void style112(Frame& f);
void style113(Frame& f);
void style114(Frame& f);
void style115(Frame& f);
void style116(Frame& f);
void style117(Frame& f);
void style118(Frame& f);
void style119(Frame& f);
void style120(Frame& f);
void style121(Frame& f);
void style122(Frame& f);
void style123(Frame& f);
void style124(Frame& f);
void style125(Frame& f);
void style126(Frame& f);
void style127(Frame& f);
void style128(Frame& f);
void style129(Frame& f);
void style130(Frame& f);
void style131(Frame& f);
void style132(Frame& f);
void style133(Frame& f);
void style134(Frame& f);
void style135(Frame& f);
void style136(Frame& f);
void style137(Frame& f);
void style138(Frame& f);
void style139(Frame& f);
void style140(Frame& f);
void style141(Frame& f);
void style142(Frame& f);
void style143(Frame& f);
void style144(Frame& f);
void style145(Frame& f);
void style146(Frame& f);
void style147(Frame& f);
void style148(Frame& f);
void style149(Frame& f);
void style150(Frame& f);
void style151(Frame& f);
void style152(Frame& f);
void style153(Frame& f);
void style154(Frame& f);
void style155(Frame& f);
void style156(Frame& f);
void style157(Frame& f);
void style158(Frame& f);
void style159(Frame& f);
void style160(Frame& f);
void style161(Frame& f);
void style162(Frame& f);
void style163(Frame& f);
void style164(Frame& f);
void style165(Frame& f);
void style166(Frame& f);
void style167(Frame& f);
void style168(Frame& f);
void style169(Frame& f);
void style170(Frame& f);
void style171(Frame& f);
void style172(Frame& f);
void style173(Frame& f);
void style174(Frame& f);
void style175(Frame& f);
void style176(Frame& f);

} // namespace qm::preview::styles
