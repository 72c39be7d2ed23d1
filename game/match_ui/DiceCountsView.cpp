/*
 * Turns a record of dice counts into lines of text and a coloured fairness verdict. Show compares
 * the record with the last one drawn and rewrites the texts only on a difference, so it can be
 * called every frame. The title and the accent bypass that check and are set directly.
 */
#include "game/match_ui/DiceCountsView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTheme.h"
#include "game/match/DiceFairness.h"

namespace Kestrune {

using Engine::Color;
using Engine::UiTheme;

namespace {

void SetText(const Engine::Ref<Engine::Text>& ref, const std::string& text) {
    if (Engine::Text* t = ref.Get()) t->text = text;
}

}  // namespace

void DiceCountsView::SetTitle(const std::string& title) {
    SetText(TitleText, title);
}

void DiceCountsView::SetAccent(Color color) {
    if (Engine::Image* dot = Accent.Get()) dot->color = color;
}

std::string DiceCountsView::RollsLine(const DiceFaceCounts& c) {
    const int n = c.Total();
    return std::to_string(n) + (n == 1 ? " roll" : " rolls");
}

std::string DiceCountsView::SixesLine(const DiceFaceCounts& c) {
    std::string line = "Sixes " + std::to_string(c.Sixes());
    // Parts that count zero are left out: 14 sixes with 2 forced and 1 chosen give "Sixes 14 · 2
    // given by the rules · 1 chosen after an ad".
    if (c.ForcedSixes > 0) line += " \u00b7 " + std::to_string(c.ForcedSixes) + " given by the rules";
    if (c.ChosenTotal() > 0) line += " \u00b7 " + std::to_string(c.ChosenTotal()) + " chosen after an ad";
    return line;
}

void DiceCountsView::Show(const DiceFaceCounts& counts) {
    // Text is laid out again whenever it changes; most frames nothing has.
    if (m_Drawn && counts == m_Shown) return;
    // m_Shown starts as a default record, so without this flag a first record equal to it would
    // never be drawn.
    m_Drawn = true;
    m_Shown = counts;
    SetText(TotalText, RollsLine(counts));
    for (size_t i = 0; i < 6; ++i) {
        SetText(FaceTexts[i], std::to_string(counts.Random[i]));
    }
    SetText(SixesText, SixesLine(counts));
    const auto judgement = DiceFairness::Judge(counts.Random);
    const std::string fairness = DiceFairness::Line(judgement);
    if (Engine::Text* t = FairnessText.Get()) {
        // The line speaks of the die's own draws only.
        t->text = "Random rolls: " + fairness;
        t->color = judgement.Result == DiceFairness::Verdict::Unusual ? UiTheme::Orange
                   : judgement.Result == DiceFairness::Verdict::Fair  ? Color::Rgb(0x1f9a48)
                                                                      : UiTheme::Muted;
    }
}

}  // namespace Kestrune
