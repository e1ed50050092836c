/*
 * Builds two framed groups of radio buttons on the band, 計算方式 and 天体, and keeps them in step with
 * the window state in both directions. Toggling a button calls state_.Choose. The state's
 * choiceChanged signal calls ShowChoices, which sets the buttons from the state with their signals
 * blocked, so a change made by the state never echoes back into Choose.
 */
#include "app/window/choices/choices_panel.h"

#include <QSignalBlocker>

#include "app/window/shared/control_rows.h"
#include "app/window/shared/window_state.h"

namespace tovenka {

ChoicesPanel::ChoicesPanel(QWidget* band, WindowState& state) : QObject(band), state_(state) {
    using P = ChoicesPanel;
    // Clear of every other control of the band.
    MakeControls(this, band, {{&P::modelBox, "ModelPanel", {480, 0, 174, 17}, "", "", 0, menuColour},
                              {&P::bodyBox, "BodyPanel", {656, 0, 111, 17}, "", "", 0, menuColour}});
    MakeControls(this, modelBox, {
        {&P::modelCaption, "ModelCaption", {2, 2, 0, 0}, "計算方式", "", small},
        {&P::standardModelButton, "ModelStandard", {58, 0, 56, 17}, "標準", "このプログラム本来の計算（時刻は分単位）", small},
        {&P::preciseModelButton, "ModelPrecise", {116, 0, 56, 17}, "精密",
         "太陽の精密な位置、WGS84の地球、大気差と山の稜線で秒単位まで計算します", small},
    });
    MakeControls(this, bodyBox, {
        {&P::bodyCaption, "BodyCaption", {2, 2, 0, 0}, "天体", "", small},
        {&P::sunButton, "BodySun", {30, 0, 44, 17}, "太陽", "太陽が山頂に重なる日（ダイヤモンド富士）", small},
        {&P::moonButton, "BodyMoon", {76, 0, 34, 17}, "月",
         "月が山頂に重なる日（パール富士）：月齢と輝面比、月の出と月の入りも。常に精密な計算", small},
    });
    // The first checks are set before any toggled connection exists, so building the panel writes
    // nothing to the state.
    ShowChoices();
    // Only the second button of each pair is connected: checking its partner unchecks it, so
    // toggled fires with false for that click too.
    connect(preciseModelButton, &QRadioButton::toggled, this,
            [this](bool precise) { state_.Choose(precise ? Model::precise : Model::spec); });
    connect(moonButton, &QRadioButton::toggled, this, [this](bool moon) { state_.Choose(moon ? Body::moon : Body::sun); });
    connect(&state_, &WindowState::choiceChanged, this, [this] { ShowChoices(); });
}

void ChoicesPanel::ShowChoices() {
    // Blocking only the two connected buttons is enough, since the other two carry no handlers.
    const QSignalBlocker model(preciseModelButton), body(moonButton);
    (state_.model() == Model::precise ? preciseModelButton : standardModelButton)->setChecked(true);
    (state_.body() == Body::moon ? moonButton : sunButton)->setChecked(true);
}

}  // namespace tovenka
