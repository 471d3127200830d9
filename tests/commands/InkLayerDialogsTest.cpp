// The MultiLayer and 2.5D dialogs as the user meets them, driven from inside their modal runs:
// the radio clicks and what they change at once (the layers OK makes in each mode are read back
// from qmhost's runs). And the numbered layer titles of the Subtract command against their buffer.
#include "DialogFixture.h"

#include <string>

#include "Commands.h"
#include "DocumentFiles.h"
#include "ErrorCodes.h"
#include "ModalDialogDriver.h"
#include "MultiLayer.h"
#include "Output25D.h"
#include "PluginGlobals.h"
#include "Preferences.h"
#include "Subtract.h"
#include "SuitePointers.h"

namespace {

using namespace qmdoc;

const char kTwoLayers[] = R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  width='200pt' height='200pt' viewBox='0 -200 200 200'>
  <g inkscape:groupmode='layer' inkscape:label='B'>
    <path d='M10 -10 h50 v-50 h-50 Z' fill='#39f'/></g>
  <g inkscape:groupmode='layer' inkscape:label='A'>
    <path d='M100 -100 h20 v-20 h-20 Z' fill='#e33'/></g></svg>)";

struct InkLayerDialogs : DialogFixture {
    void SetUp() override {
        std::string error;
        auto doc = qmio::ReadSvg(kTwoLayers, "/tmp", &error);
        ASSERT_NE(doc, nullptr) << error;
        ASSERT_EQ(host_open_document(host, "layers.svg", std::move(doc)), 0);
        host_clear_alerts(host);
    }
    Document& Doc() { return *host_document(host); }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (int i = 0; i < CountLayers(Doc()); ++i)
            titles.push_back(GetLayer(Doc(), NthLayer(Doc(), i))->title);
        return titles;
    }
    static AdmItemHandle Item(AdmDialogHandle dialog, int32_t id) {
        return sADMDialog->GetItem(dialog, id);
    }
};

TEST_F(InkLayerDialogs, AModeClickedBeforeCancelIsKeptAndAddsNothing) {
    gPluginGlobals->multiLayerMode = 2;
    RunModal(MultiLayerCommand, [&](AdmDialogHandle dialog) {
        EXPECT_EQ(sADMItem->GetBooleanValue(Item(dialog, 5)), 1);
        // Each radio clicked is the only one on.
        for (int32_t radio : {4, 5, 6}) {
            ClickRadio(Item(dialog, radio));
            for (int32_t id = 4; id <= 6; ++id)
                EXPECT_EQ(sADMItem->GetBooleanValue(Item(dialog, id)) != 0, id == radio)
                    << radio << " clicked, " << id;
        }
        ClickButton(Item(dialog, 2));
    });
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B"}));
    RunModal(MultiLayerCommand, [&](AdmDialogHandle dialog) {
        EXPECT_EQ(sADMItem->GetBooleanValue(Item(dialog, 6)), 1);
        EXPECT_EQ(sADMItem->GetBooleanValue(Item(dialog, 5)), 0);
        ClickButton(Item(dialog, 2));
    });
    EXPECT_TRUE(host_alerts(host).empty());
}

int32_t Stored(const char* key) {
    int32_t value = -1;
    GetIntegerPref(key, &value);
    return value;
}

// Each change is stored at once; high speed limits the count to 6, standard gives 17 back.
TEST_F(InkLayerDialogs, ReliefSettingsAreStoredAsTheyChange) {
    host_select_all(host);
    ASSERT_EQ(PutIntegerPref("25DQMOutputMode", 1), 0);
    ASSERT_EQ(PutIntegerPref("25DQMOutputLayer", 10), 0);
    ASSERT_EQ(PutIntegerPref("25DQMOutputShape", 1), 0);
    ASSERT_EQ(PutIntegerPref("25DQMOutputOrder", 1), 0);
    RunModal(Output25DCommand, [&](AdmDialogHandle dialog) {
        AdmItemHandle spin = Item(dialog, 5);
        EXPECT_EQ(sADMItem->GetIntValue(spin), 10);
        EXPECT_EQ(sADMItem->GetMaxIntValue(spin), 17);
        EXPECT_EQ(sADMItem->GetBooleanValue(Item(dialog, 8)), 1);
        EXPECT_EQ(sADMItem->GetBooleanValue(Item(dialog, 12)), 1);
        EXPECT_EQ(sADMItem->GetBooleanValue(Item(dialog, 15)), 1);
        ClickRadio(Item(dialog, 16));
        EXPECT_EQ(Stored("25DQMOutputMode"), 2);
        EXPECT_EQ(Stored("25DQMOutputLayer"), 6);
        EXPECT_EQ(sADMItem->GetMaxIntValue(spin), 6);
        EXPECT_EQ(sADMItem->GetBooleanValue(Item(dialog, 15)), 0);
        ClickRadio(Item(dialog, 15));
        EXPECT_EQ(Stored("25DQMOutputMode"), 1);
        EXPECT_EQ(Stored("25DQMOutputLayer"), 6);
        EXPECT_EQ(sADMItem->GetMaxIntValue(spin), 17);
        ClickRadio(Item(dialog, 10));
        EXPECT_EQ(Stored("25DQMOutputShape"), 3);
        EXPECT_EQ(sADMItem->GetBooleanValue(Item(dialog, 8)), 0);
        EXPECT_EQ(sADMItem->GetBooleanValue(Item(dialog, 10)), 1);
        ClickRadio(Item(dialog, 13));
        EXPECT_EQ(Stored("25DQMOutputOrder"), 2);
        EXPECT_EQ(sADMItem->GetBooleanValue(Item(dialog, 12)), 0);
        sADMItem->SetIntValue(spin, 12);
        sADMItem->SendNotify(spin, kADMUserChangedNotifier);
        EXPECT_EQ(Stored("25DQMOutputLayer"), 12);
        ClickButton(Item(dialog, 2));
    });
    // Cancel keeps what was stored.
    EXPECT_EQ(Stored("25DQMOutputShape"), 3);
    EXPECT_EQ(Stored("25DQMOutputLayer"), 12);
    EXPECT_TRUE(host_alerts(host).empty());
}

// Every text of both dialogs fits its item in the font the builder gave it, in every language;
// the pictures (multilayer-dialog-<language>.png, relief-dialog-<language>.png) are kept.
struct InkLayerDialogFits : DialogFixture, ::testing::WithParamInterface<const char*> {};

TEST_P(InkLayerDialogFits, EveryTextFitsItsItem) {
    ExpectDialogFits("QuillmarchTools LayerSelect Dialog", 16062, InitMultiLayerDialog, GetParam(),
                     "multilayer-dialog");
    ExpectDialogFits("QuillmarchTools 2.5D Print Dialog", 16079, InitOutput25DDialog, GetParam(),
                     "relief-dialog");
    EXPECT_TRUE(host_alerts(host).empty());
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, InkLayerDialogFits, ::testing::ValuesIn(kLanguageFiles),
                         [](const auto& info) {
                             const std::string file = info.param;
                             return file.substr(0, file.find('.'));
                         });

// The title is built in 256 bytes: a translation that leaves no room for the number is
// refused with a message of its own, never cut.
TEST_F(InkLayerDialogs, ANumberedTitleThatDoesNotFitIsRefused) {
    const struct {
        size_t length;
        int32_t result;
    } cases[] = {{254, 0}, {255, kLayerTitleTooLongError}, {511, kLayerTitleTooLongError}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        SetUp();
        UseLanguageText("<kMaskLayerName>=" + std::string(c.length, 'm') + "\n");
        AILayerHandle layer = nullptr;
        EXPECT_EQ(AddNumberedLayer("<kMaskLayerName>", &layer), c.result);
        if (c.result == 0) {
            EXPECT_EQ(Titles().front(), std::string(c.length, 'm') + "1");
        } else {
            EXPECT_EQ(layer, nullptr);
            EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B"}));
        }
    }
    UseLanguage("English.tfd");
}

} // namespace
