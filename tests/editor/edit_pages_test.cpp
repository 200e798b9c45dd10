// The colour and move pages of the chooser acting on the model layers.
#include <gtest/gtest.h>

#include "editor/ColorPageController.h"
#include "editor/MovePageController.h"
#include "tests/editor/editor_fixture.h"

namespace editor_test {
namespace {

using P = PartSpriteType;

// Starts each test on the 衣服 tab with both edit pages at hand. slot and layer keep pointing at
// that tab even after a test opens another one, so Shown and ExpectStored go on describing the
// clothes.
class EditPagesTest : public EditorGame {
 protected:
  void SetUp() override {
    EditorGame::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // lines below could use null panels.
    if (HasFailure()) return;
    // With ads off, no tab switch in these tests has to wait for an interstitial.
    player->showADS = false;
    slot = P::衣服;
    chose->GetTabMessage(slot, nullptr);
    ASSERT_EQ(chose->curTab, slot);
    layer = Layer(slot);
    ASSERT_TRUE(layer->object()->activeSelf());
    colorPage = chose->colorPage->getComponent<ColorPageController>();
    movePage = chose->movePage->getComponent<MovePageController>();
    ASSERT_TRUE(colorPage && movePage);
  }
  // Reads the tint from the material that is drawn, not from the record, so live and stored
  // colours can be checked apart.
  engine::Color Shown() const { return layer->image->material->getColor("_Color"); }
  static void ExpectNear(engine::Color a, engine::Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
  }
  void ExpectStored(float h, float s, float v) {
    EXPECT_FLOAT_EQ(Record(slot)->colorH, h);
    EXPECT_FLOAT_EQ(Record(slot)->colorS, s);
    EXPECT_FLOAT_EQ(Record(slot)->colorV, v);
  }

  P slot = P::Null;
  ModelItemController* layer = nullptr;
  ColorPageController* colorPage = nullptr;
  MovePageController* movePage = nullptr;
};

TEST_F(EditPagesTest, ColourSlidersTintLiveAndSaveStoresTheShownTint) {
  chose->ColorButtonOnClick();
  ASSERT_TRUE(chose->colorPage->activeSelf());
  EXPECT_FALSE(chose->contentItemContent->activeSelf());
  // A copy, because Record returns a pointer to the shared record, which Save changes later.
  const ModelData before = *Record(slot);  // the starting outfit's tint
  colorPage->sliderS->setValue(0.8f);
  colorPage->sliderH->setValue(0.5f);
  colorPage->sliderV->setValue(0.9f);
  // Hue 0.5 is cyan, so this is about (0.18, 0.9, 0.9): red falls to 0.9 * (1 - 0.8). The record
  // must still hold the old tint.
  ExpectNear(Shown(), engine::Color::fromHSV(0.5f, 0.8f, 0.9f));
  ExpectStored(before.colorH, before.colorS, before.colorV);
  colorPage->save->onClick.invoke();
  ExpectStored(0.5f, 0.8f, 0.9f);
  EXPECT_FALSE(chose->colorPage->activeSelf());
  EXPECT_TRUE(chose->contentItemContent->activeSelf());
  ExpectNear(Shown(), engine::Color::fromHSV(0.5f, 0.8f, 0.9f));
}

TEST_F(EditPagesTest, LeavingTheColourPageWithoutSavingShowsTheStoredTint) {
  model->SetModelDataColor(slot, 0.2f, 0.6f, 1.0f);
  // Puts the stored tint on the layer, so that each round starts with the two in agreement.
  layer->BackColor();
  struct Leave {
    const char* how;
    std::function<void(EditPagesTest&)> run;
  };
  const Leave ways[] = {
      {"colour button", [](EditPagesTest& t) { t.chose->ColorButtonOnClick(); }},
      {"move button", [](EditPagesTest& t) { t.chose->MoveButtonOnClick(); }},
      {"tab switch", [](EditPagesTest& t) { t.chose->GetTabMessage(P::头饰, nullptr); }},
  };
  for (const Leave& way : ways) {
    SCOPED_TRACE(way.how);
    // Undoes what the previous round left behind: the move button leaves the move page open, and
    // the tab switch leaves another tab open.
    if (chose->curTab != slot) chose->GetTabMessage(slot, nullptr);
    if (chose->movePage->activeSelf()) chose->MoveButtonOnClick();
    chose->ColorButtonOnClick();
    // Always moves the slider to a different value, for example from 0.3 to 0.7, so every round
    // has an unsaved change to throw away.
    colorPage->sliderV->setValue(colorPage->sliderV->value() > 0.5f ? 0.3f : 0.7f);
    colorPage->sliderS->setValue(0.9f);
    way.run(*this);
    EXPECT_FALSE(chose->colorPage->activeSelf());
    ExpectNear(Shown(), engine::Color::fromHSV(0.2f, 0.6f, 1.0f));
    ExpectStored(0.2f, 0.6f, 1.0f);
  }
}

TEST_F(EditPagesTest, ColourResetStoresNoTintAtOnceWithoutMovingTheSliders) {
  model->SetModelDataColor(slot, 0.2f, 0.6f, 1.0f);
  chose->ColorButtonOnClick();
  colorPage->sliderS->setValue(0.7f);
  colorPage->reset->onClick.invoke();
  // Saturation 0 with value 1 is white whatever the hue, which leaves the picture in its own
  // colours.
  ExpectStored(0, 0, 1);
  ExpectNear(Shown(), engine::Color::white());
  EXPECT_FLOAT_EQ(colorPage->sliderS->value(), 0.7f);
  // Leaving the page goes back to the stored tint, now white, and not to the 0.7 still on the
  // slider.
  chose->ColorButtonOnClick();
  ExpectStored(0, 0, 1);
  ExpectNear(Shown(), engine::Color::white());
}

TEST_F(EditPagesTest, EnteringTheColourPageTintsTheNewLayerWithTheSliders) {
  chose->ColorButtonOnClick();
  colorPage->sliderS->setValue(0.5f);
  colorPage->sliderH->setValue(0.25f);
  chose->ColorButtonOnClick();
  chose->GetTabMessage(P::头饰, nullptr);
  // The sliders keep their values while the page is closed, and opening it applies them to the
  // layer of the current tab. Value was never touched and is still 1, which gives about (0.75, 1,
  // 0.5).
  chose->ColorButtonOnClick();
  ModelItemController* hat = Layer(P::头饰);
  ExpectNear(hat->image->material->getColor("_Color"), engine::Color::fromHSV(0.25f, 0.5f, 1));
}

TEST_F(EditPagesTest, MoveArrowsRotationAndLeavingWithoutSaving) {
  const engine::Vec2 saved = layer->object()->anchoredPosition();
  chose->MoveButtonOnClick();
  ASSERT_TRUE(chose->movePage->activeSelf());
  // Checked before indexing: 0 to 3 are up, down, left and right, 4 is reset and 5 is save.
  ASSERT_EQ(movePage->button.size(), 6u);
  movePage->button[0]->onClick.invoke();  // up
  movePage->button[0]->onClick.invoke();  // up
  movePage->button[2]->onClick.invoke();  // left
  // Each press moves the layer by one unit with y growing upwards, so up, up, left adds (-1, 2).
  EXPECT_EQ(layer->object()->anchoredPosition(), saved + engine::Vec2(-1, 2));
  movePage->button[1]->onClick.invoke();  // down
  movePage->button[3]->onClick.invoke();  // right
  EXPECT_EQ(layer->object()->anchoredPosition(), saved + engine::Vec2(0, 1));
  // The slider's range from 0 to 1 covers a full turn, so 0.25 is 90 degrees. The record keeps 0
  // until Save.
  movePage->m_Slider->setValue(0.25f);
  EXPECT_NEAR(layer->object()->localEulerAngles().z, 90, 1e-3f);
  EXPECT_FLOAT_EQ(Record(slot)->rotationZ, 0);

  chose->MoveButtonOnClick();  // leave without saving
  EXPECT_EQ(layer->object()->anchoredPosition(), saved);
  EXPECT_NEAR(layer->object()->localEulerAngles().z, 0, 1e-3f);
  EXPECT_FLOAT_EQ(Record(slot)->v3X, saved.x);
  EXPECT_FLOAT_EQ(Record(slot)->v3Y, saved.y);

  // Reopened, the page starts from the saved angle: Save stores 0, not the 90 left over.
  chose->MoveButtonOnClick();
  EXPECT_FLOAT_EQ(movePage->m_Slider->value(), 0);
  movePage->button[5]->onClick.invoke();  // save
  EXPECT_FLOAT_EQ(Record(slot)->rotationZ, 0);
  EXPECT_FALSE(chose->movePage->activeSelf());
}

TEST_F(EditPagesTest, MoveSaveStoresTheShownOffsetAndAngle) {
  chose->MoveButtonOnClick();
  movePage->button[3]->onClick.invoke();  // right
  movePage->m_Slider->setValue(0.25f);
  movePage->button[5]->onClick.invoke();  // save
  EXPECT_FLOAT_EQ(Record(slot)->rotationZ, 90);
  EXPECT_FLOAT_EQ(Record(slot)->v3X, layer->object()->anchoredPosition().x);
  EXPECT_NEAR(layer->object()->localEulerAngles().z, 90, 1e-3f);
  model->UpdatePanel();  // the record shows the same after a rebuild
  // Looked up again instead of through the cached layer, as a rebuild need not keep the same
  // object.
  EXPECT_NEAR(Layer(slot)->object()->localEulerAngles().z, 90, 1e-3f);
  EXPECT_FLOAT_EQ(Layer(slot)->object()->anchoredPosition().x, Record(slot)->v3X);

  chose->MoveButtonOnClick();
  EXPECT_FLOAT_EQ(movePage->m_Slider->value(), 0.25f);
}

TEST_F(EditPagesTest, MoveResetThenSaveStoresTheDefaultOffsetAndNoAngle) {
  // Sets the offset that reset goes back to, chosen unlike the current position so that a reset to
  // the saved place would show.
  layer->SetNormalV3(5, -6);
  chose->MoveButtonOnClick();
  movePage->button[0]->onClick.invoke();
  movePage->m_Slider->setValue(0.5f);
  movePage->button[4]->onClick.invoke();  // reset
  EXPECT_EQ(layer->object()->anchoredPosition(), (engine::Vec2{5, -6}));
  EXPECT_NEAR(layer->object()->localEulerAngles().z, 0, 1e-3f);
  // After the reset, Save writes the default offset and angle 0 over the record; the earlier step
  // up and the half turn leave no trace.
  movePage->button[5]->onClick.invoke();  // save
  EXPECT_FLOAT_EQ(Record(slot)->v3X, 5);
  EXPECT_FLOAT_EQ(Record(slot)->v3Y, -6);
  EXPECT_FLOAT_EQ(Record(slot)->rotationZ, 0);
}

}  // namespace
}  // namespace editor_test
