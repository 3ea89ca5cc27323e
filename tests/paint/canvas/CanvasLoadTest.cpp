// The canvas opening a built-in picture through its whole load, its failures, the slow-load event,
// a second load on the same canvas and ending it while the white worker runs.

#include "core/PlayerPrefHelper.h"
#include "engine/core/Log.h"
#include "paint/canvas/CardNumberManager.h"
#include "tests/paint/canvas/CanvasFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace paint_testing {
namespace {

using Step = CardMaskController::LoadingStep;

// Turns the captured log into the list of finished steps, in the order they were logged. A step
// that ran twice appears twice, which the tests rely on when they count repeats.
std::vector<std::string> StepsLogged(const engine::ScopedLogCapture& log) {
    std::vector<std::string> steps;
    for (const engine::LogLine& line : log.Lines()) {
        const std::string_view text = line.text;
        // The prefix "LoadingStep " is 12 characters long, so the name starts at 12 and its length
        // is the position of " done" less 12. For "LoadingStep InitAB done" that is 18 - 12 = 6
        // characters, "InitAB".
        if (text.starts_with("LoadingStep ")) steps.emplace_back(text.substr(12, text.find(" done") - 12));
    }
    return steps;
}

// Ready alone is not enough: the white mask comes from a worker thread and lands in its own time.
// A colour index other than 0 shows that the palette's default selection has run too, since
// RecordingPalette picks its first swatch there.
bool Loaded(CardMaskController& canvas) {
    return canvas.IsReady() && canvas.HasFinishStep(Step::InitWhite) && canvas.SelectedColorIndex() != 0;
}

TEST_F(CanvasTest, OpensABuiltInPictureStepByStep) {
    // The capture has to exist before BeginCanvas, or the first steps would be missing from the
    // list compared below.
    engine::ScopedLogCapture log;
    int successes = 0;
    // The event is static and outlives this test, while the lambda refers to a local counter. The
    // Unsubscribe at the end keeps a later load from calling into a dead stack frame.
    CardMaskController::OnImgLoadSuccess.Subscribe(this, [&successes] { ++successes; });
    CardMaskController& canvas = MakeCanvas(Apple());
    canvas.BeginCanvas(Apple(), true);
    EXPECT_EQ(canvas.levelName, "food_apple");
    bool finalShownEarly = false;
    // The last argument runs after each world tick, so the sprite and the mask are compared in
    // every frame of the wait and not just in the final state.
    ASSERT_TRUE(TickUntil([&] { return Loaded(canvas) && successes == 1; }, 2000,
                          [&] {
                              // The coloured picture may only show once the mask over it exists.
                              if (canvas.BaseSpriteRender && canvas.BaseSpriteRender->Enabled() &&
                                  !canvas.CalcWhiteFinished())
                                  finalShownEarly = true;
                          }));
    EXPECT_FALSE(finalShownEarly);
    // The sprite may be enabled some frames after the conditions above hold, so it gets a wait of
    // its own.
    ASSERT_TRUE(TickUntil([&] { return canvas.BaseSpriteRender && canvas.BaseSpriteRender->Enabled(); }));

    std::vector<std::string> steps = StepsLogged(log);
    // The worker's step lands whenever it finishes, after the pixel sets it copies.
    const auto white = std::find(steps.begin(), steps.end(), "InitWhite");
    ASSERT_NE(white, steps.end());
    // Both sides are positions in the list. The worker copies the pixel sets built by
    // InitFillDict, so its step can never be logged before that one.
    EXPECT_GT(white - steps.begin(), std::find(steps.begin(), steps.end(), "InitFillDict") - steps.begin());
    // With the one step of varying position removed, the rest can be compared as an exact
    // sequence. The iterator is invalid from here on.
    steps.erase(white);
    EXPECT_EQ(steps, (std::vector<std::string>{"InitAB", "InitArtData", "InitOP", "InitFillProgress",
                                               "InitRegion", "InitFilledMap", "InitFillDict", "InitLA",
                                               "InitLA", "InitFinal", "CreatePalette"}));
    EXPECT_EQ(canvas.texWidth, 1024);
    EXPECT_EQ(canvas.texHeight, 1024);
    EXPECT_EQ(palette.created, 1);
    EXPECT_EQ(palette.defaultSelections, 1);
    EXPECT_TRUE(palette.whiteReadyAtDefault);
    EXPECT_TRUE(palette.fillDictReadyAtDefault);
    EXPECT_TRUE(canvas.finishLoadCanvas);
    EXPECT_FALSE(canvas.HoldsBundle());
    ASSERT_NE(canvas.NumberManager, nullptr);
    // Nothing has been filled yet, so every block still carries its number label.
    EXPECT_EQ(static_cast<int>(canvas.NumberManager->Labels().size()), canvas.GetCardTotalBlockNumber());
    ASSERT_NE(canvas.fill.whiteTex, nullptr);
    EXPECT_EQ(canvas.fill.whiteTex->Width(), 1024);
    // Line art and final image are drawn, never read.
    EXPECT_TRUE(log.Contains("Init lineart success:1024, 1024"));
    EXPECT_TRUE(log.Contains("isReady OK."));
    CardMaskController::OnImgLoadSuccess.Unsubscribe(this);
}

TEST_F(CanvasTest, ASecondBeginSkipsTheStepsAlreadyDone) {
    CardMaskController& canvas = MakeCanvas(Apple());
    canvas.BeginCanvas(Apple(), true);
    // Stop the first load half way, once the region map is decoded.
    ASSERT_TRUE(TickUntil([&] { return canvas.HasFinishStep(Step::InitRegion); }));
    // Capturing starts only now, so the list holds what is logged from the second BeginCanvas on
    // and the first load's earlier steps do not count.
    engine::ScopedLogCapture log;
    canvas.BeginCanvas(Apple(), true);
    // The mask may be in place from the first load already: the second makes it again.
    const auto whiteAgain = [&] {
        // HasFinishStep could still answer for the first load, so the log is asked whether the
        // mask was made after the capture began.
        return std::ranges::count(StepsLogged(log), std::string("InitWhite")) > 0;
    };
    ASSERT_TRUE(TickUntil([&] { return Loaded(canvas) && whiteAgain(); }));
    const std::vector<std::string> steps = StepsLogged(log);
    // These results belong to the same picture and survive on the canvas, so a second load must
    // not log them at all.
    for (const char* done : {"InitArtData", "InitOP", "InitFillProgress", "InitRegion"})
        EXPECT_EQ(std::count(steps.begin(), steps.end(), done), 0) << done;
    // Exactly one is expected: zero would mean that the second load relied on a leftover, two that
    // a step ran twice.
    for (const char* again : {"InitAB", "InitFillDict", "InitWhite", "InitFinal", "CreatePalette"})
        EXPECT_EQ(std::count(steps.begin(), steps.end(), again), 1) << again;
}

TEST_F(CanvasTest, SlowLoadIsReportedOnceAtTenSeconds) {
    struct Case {
        double delay;
        int events;
    };
    // One delay lies on each side of the ten-second limit. The 9 second load must end without an
    // event, the 12 second one must raise it once while it is still waiting.
    for (const Case& c : {Case{9.0, 0}, Case{12.0, 1}}) {
        SCOPED_TRACE(c.delay);
        // ShapedPackages sets the delay back to 0 after its first wait, so only the first file
        // requested is late. The wait is in the world's virtual time and passes by ticking, not by
        // sleeping for 12 seconds.
        shaped.delaySeconds = c.delay;
        std::vector<double> raisedAt;
        // The world's clock runs on from one case to the next, so the event time is measured from
        // this case's own start.
        const double start = world.Time().time;
        CardMaskController::OnLoadingSlow.Subscribe(this,
                                                    [&] { raisedAt.push_back(world.Time().time - start); });
        CardMaskController& canvas = MakeCanvas(Apple());
        canvas.BeginCanvas(Apple(), true);
        ASSERT_TRUE(TickUntil([&] { return canvas.IsReady(); }, 4000));
        ASSERT_EQ(static_cast<int>(raisedAt.size()), c.events);
        if (c.events == 1) {
            EXPECT_GE(raisedAt[0], 10.0);
        }
        if (c.events == 1) {
            // The upper bound shows that the event comes from the running timer. An event raised
            // only when the load got its data would come at 12 seconds or later.
            EXPECT_LT(raisedAt[0], 10.5);
        }
        // The list of times is local to this round of the loop, so the subscription has to go
        // before the round ends.
        CardMaskController::OnLoadingSlow.Unsubscribe(this);
        canvas.EndCanvas();
        world.Tick();
        world.DestroyAllObjects();
    }
}

// A region description with one more region in front of the others.
std::string WithExtraRegion(std::string description, std::string_view region) {
    // The text goes right behind the first '[', which has to open the regions list, and the added
    // comma needs at least one region to follow. {"regions":[A]} with X becomes {"regions":[X,A]}.
    description.insert(description.find('[') + 1, std::string(region) + ",");
    return description;
}

// The same, with the new region also in its colour's list, so that the swatch checks pass.
std::string WithListedExtraRegion(const std::string& description, std::string_view region) {
    // The insertion works on the raw text and has to come before the parse. nlohmann::json sorts
    // object keys, so in the dumped text "palatte" stands before "regions" and the first '[' would
    // open the wrong list.
    nlohmann::json edited = nlohmann::json::parse(WithExtraRegion(description, region));
    // Index 0 is the region just inserted in front. The reference stays valid during the loop,
    // which only grows lists under "palatte".
    const nlohmann::json& added = edited["regions"][0];
    for (nlohmann::json& colour : edited["palatte"])
        if (colour["id"] == added["palatteId"]) colour["regions"].push_back(added["uid"]);
    return edited.dump();
}

TEST_F(CanvasTest, FailuresCarryTheLevelName) {
    struct Case {
        const char* name;
        std::function<void(ShapedPackages&)> shape;
        CardMaskError error;
        const char* reason = "";  // the check that refuses it, when the case is about one
    };
    auto appleBytes = engine::io::ZipArchive::Open(ZipPicturePackages::BuiltInRoot() / "apple.zip")
                          ->Extract("result.json", 1 << 20);
    const std::string apple(appleBytes->begin(), appleBytes->end());
    // A valid description that knows only region 1, so the apple's map holds uids it does not
    // list.
    const std::string json = R"({"regions":[{"centerX":10,"centerY":10,"diameter":5,"palatteId":1,"uid":1}],)"
                             R"("palatte":[{"r":1,"g":2,"b":3,"id":1,"regions":[1]}]})";
    const std::vector<Case> cases = {
        {"package", [](ShapedPackages& p) { p.failPackage = true; }, CardMaskError::NetworkError},
        {"no description", [](ShapedPackages& p) { p.hidden = {"result.json"}; },
         CardMaskError::ArtworkError},
        {"no region map", [](ShapedPackages& p) { p.hidden = {"apple_region.png"}; },
         CardMaskError::ArtworkError},
        {"no final image", [](ShapedPackages& p) { p.hidden = {"apple_finial.png"}; },
         CardMaskError::ArtworkError},
        {"map uids unknown to the description",
         [&json](ShapedPackages& p) { p.replaced["result.json"] = json; }, CardMaskError::ArtworkError},
        // The picture's own description with one fault each, so that no other check (the map's
        // uids all being regions) fails first.
        {"region listed twice",
         [&apple](ShapedPackages& p) {
             // The apple already has a region 1, so this second entry with the same uid is the
             // only fault.
             p.replaced["result.json"] =
                 WithExtraRegion(apple, R"({"centerX":1,"centerY":1,"diameter":5,"palatteId":1,"uid":1})");
         },
         CardMaskError::ArtworkError, "region 1 is listed twice"},
        {"centre far outside",
         [&apple](ShapedPackages& p) {
             // This is the lowest 32-bit int. Turning the row over as 1023 - y would overflow an
             // int, so the bounds have to be checked on the value as read.
             p.replaced["result.json"] = WithExtraRegion(
                 apple, R"({"centerX":1,"centerY":-2147483648,"diameter":5,"palatteId":1,"uid":64})");
         },
         CardMaskError::ArtworkError, "label point of region 64 lies outside the picture"},
        {"region its colour does not list",
         [&apple](ShapedPackages& p) {
             // The uid is added to the regions but to no swatch. 5000 is a uid the map encoding
             // can hold, which goes up to 5592, so its size is not what gets it refused.
             p.replaced["result.json"] =
                 WithExtraRegion(apple, R"({"centerX":1,"centerY":1,"diameter":5,"palatteId":1,"uid":5000})");
         },
         CardMaskError::ArtworkError, "region 5000 is missing from its colour's list"},
        {"region without a pixel",
         [&apple](ShapedPackages& p) {
             // Same region as above, but now its colour lists it too. That gets it past the list
             // check and on to the one that looks for its pixels in the map.
             p.replaced["result.json"] = WithListedExtraRegion(
                 apple, R"({"centerX":1,"centerY":1,"diameter":5,"palatteId":1,"uid":5000})");
         },
         CardMaskError::ArtworkError, "region 5000 has no pixel in the region map"},
        {"line art of another size",
         [](ShapedPackages& p) {
             // The file is a sound PNG from another picture, so it decodes and only its size can
             // be at fault.
             auto bytes = engine::io::ZipArchive::Open(ZipPicturePackages::BuiltInRoot() / "burger.zip")
                              ->Extract("burger_la.png", 1 << 28);
             p.replaced["apple_la.png"] = std::string(bytes->begin(), bytes->end());
         },
         CardMaskError::ArtworkError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's package source is shared by all cases. Without the reset, a hidden or
        // replaced file would carry over and make the next case fail for the wrong reason.
        shaped.Reset();
        c.shape(shaped);
        std::vector<std::pair<CardMaskError, std::string>> errors;
        engine::ScopedLogCapture log;
        CardMaskController::OnErrorOccur.Subscribe(
            this, [&errors](CardMaskError e, std::string level) { errors.emplace_back(e, level); });
        CardMaskController& canvas = MakeCanvas(Apple());
        canvas.BeginCanvas(Apple(), true);
        // The wait also ends when the canvas becomes ready, so a package that is accepted by
        // mistake fails the next line at once instead of using up 2000 frames.
        TickUntil([&] { return !errors.empty() || canvas.IsReady(); });
        // One failure must raise one event. This is an ASSERT because the lines below read
        // errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].first, c.error);
        EXPECT_EQ(errors[0].second, "food_apple");
        // Cases without a reason hold an empty text, whose first character is the terminating
        // zero, and skip this check.
        if (*c.reason) EXPECT_TRUE(log.Contains(std::string("load of food_apple failed: ") + c.reason));
        EXPECT_FALSE(canvas.IsReady());
        CardMaskController::OnErrorOccur.Unsubscribe(this);
        // Ending a half-loaded canvas frees what came and nothing else.
        canvas.EndCanvas();
        world.Tick();
    }
}

// The apple's files, altered in one way each: every package that could not be finished as
// labelled is refused with the artwork error before the page could offer it.
TEST_F(CanvasTest, UnfinishablePackagesAreRefusedAsArtwork) {
    const auto file = [](const std::string& name) {
        auto bytes = engine::io::ZipArchive::Open(ZipPicturePackages::BuiltInRoot() / "apple.zip")
                         ->Extract(name, 1 << 28);
        return std::string(bytes->begin(), bytes->end());
    };
    const nlohmann::json description = nlohmann::json::parse(file("result.json"));
    const auto image = [&file](const std::string& name) {
        const std::string png = file(name);
        return *engine::DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    };
    const auto encoded = [](const engine::Image& picture) {
        auto bytes = engine::EncodePng(picture);
        return std::string(bytes->begin(), bytes->end());
    };
    // The region map with every pixel of region 1 (or every other one) given this uid and palette value.
    const auto repainted = [&](int uid, int palette, int every) {
        engine::Image map = image("apple_region.png");
        int seen = 0;
        // The map has three bytes per pixel and no alpha, hence the step of 3.
        for (size_t i = 0; i < map.pixels.size(); i += 3) {
            std::uint8_t* p = &map.pixels[i];
            // The counter only advances on pixels of region 1, because || stops at the first true
            // operand. With every = 2 the first, third and fifth of them are repainted; with every
            // = 1 all are.
            if (ArtRawDataUtils::RGB2RegionUid(p[0], p[1], p[2]) != 1 || seen++ % every != 0) continue;
            // This is the decoding turned round: uid 1 with palette 2 gives 3000 + 20 = 3020,
            // stored low byte first as CC 0B 00. Palette values have to stay below 300, or the
            // tens would spill over into the uid.
            const std::uint32_t v =
                static_cast<std::uint32_t>(uid) * 3000u + static_cast<std::uint32_t>(palette) * 10u;
            p[0] = static_cast<std::uint8_t>(v), p[1] = static_cast<std::uint8_t>(v >> 8),
            p[2] = static_cast<std::uint8_t>(v >> 16);
        }
        return encoded(map);
    };
    const auto recoloured = [&](int palette) { return repainted(1, palette, 1); };
    const int firstColour = description["regions"][0]["palatteId"].get<int>();
    // Gives a colour in range that always differs from the first one: 2 when that is 1, otherwise
    // 1.
    const int otherColour = firstColour == 1 ? 2 : 1;
    using Edit = std::function<void(nlohmann::json&, ShapedPackages&)>;
    // Adapts an edit that only touches the description to the common signature. The function is
    // captured by copy, since the returned Edit is called long after the parameter is gone.
    const auto json = [](std::function<void(nlohmann::json&)> edit) -> Edit {
        return [edit](nlohmann::json& d, ShapedPackages&) { edit(d); };
    };
    // Moves region 1 to another colour in the description only; the map still says the first.
    const auto moveFirstRegion = [&](nlohmann::json& d) {
        // The region's own entry and the swatch lists are changed together. The description then
        // agrees with itself, and the comparison with the map is what has to refuse it.
        d["regions"][0]["palatteId"] = otherColour;
        for (auto& colour : d["palatte"]) {
            auto& uids = colour["regions"];
            uids.erase(std::remove(uids.begin(), uids.end(), 1), uids.end());
            if (colour["id"] == otherColour) uids.insert(uids.begin(), 1);
        }
    };
    // All cases end in the same error code, so the logged text is what tells which check refused
    // the package.
    struct Case {
        const char* name;
        Edit edit;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"palette id 0", json([](nlohmann::json& d) { d["regions"][0]["palatteId"] = 0; }), "out of 1..255"},
        {"palette id over 255 in the description",
         json([](nlohmann::json& d) { d["regions"][0]["palatteId"] = 260; }), "out of 1..255"},
        {"palette id over 255 in the map, read modulo 256 before",
         [&](nlohmann::json&, ShapedPackages& p) {
             // Cut to eight bits, 256 + firstColour would be firstColour again and match the
             // description, so the id has to be checked before it is stored in the 8-bit map.
             p.replaced["apple_region.png"] = recoloured(256 + firstColour);
         },
         "is over 255"},
        {"a colour without a swatch",
         json([](nlohmann::json& d) { d["palatte"].erase(d["palatte"].begin()); }), "no swatch"},
        {"an empty palette", json([](nlohmann::json& d) { d["palatte"] = nlohmann::json::array(); }),
         "the palette is empty"},
        {"a swatch listing a region of another colour", json([&](nlohmann::json& d) {
             // Region 1 stays in its own colour's list as well; the fault is the additional entry
             // under the other swatch.
             for (auto& colour : d["palatte"])
                 if (colour["id"] == otherColour) colour["regions"].push_back(1);
         }),
         "not of that colour"},
        {"map and description disagree", json(moveFirstRegion), "the region map gives region 1 colour"},
        {"a region in two colours in the map",
         [&](nlohmann::json&, ShapedPackages& p) {
             // Every second pixel of region 1 keeps its right colour. The region must still be
             // refused, since one region can have only one colour.
             p.replaced["apple_region.png"] = repainted(1, otherColour, 2);
         },
         "the region map gives region 1 colour " + std::to_string(otherColour)},
        {"a uid the description lacks",
         [&](nlohmann::json&, ShapedPackages& p) {
             // 4000 * 3000 is 12,000,000 and fits the 24 bits of a pixel, so the uid arrives
             // intact and is refused only because no region has it.
             p.replaced["apple_region.png"] = repainted(4000, firstColour, 1);
         },
         "region map uid 4000 is not a region of result.json"},
        {"a label point inside another region", json([](nlohmann::json& d) {
             // The point stays inside the picture, so the bounds check passes and the map has to
             // be asked which region lies under it.
             d["regions"][0]["centerX"] = d["regions"][1]["centerX"];
             d["regions"][0]["centerY"] = d["regions"][1]["centerY"];
         }),
         "label point of region 1 lies in region 2"},
        {"no line art", [](nlohmann::json&, ShapedPackages& p) { p.hidden = {"apple_la.png"}; },
         "no line art"},
        {"truncated line art",
         [&](nlohmann::json&, ShapedPackages& p) {
             // Half a PNG still starts like one but cannot be decoded, and is reported in the same
             // words as a missing file.
             const std::string la = file("apple_la.png");
             p.replaced["apple_la.png"] = la.substr(0, la.size() / 2);
         },
         "no line art"},
        {"line art without alpha",
         [&](nlohmann::json&, ShapedPackages& p) {
             // The picture keeps its size, so the size check passes and the lost alpha channel is
             // the only difference.
             p.replaced["apple_la.png"] =
                 encoded(engine::ConvertImage(image("apple_la.png"), engine::PixelFormat::RGB24));
         },
         "line art has no transparency"},
        {"a region map over 4096 a side, refused from its header",
         [](nlohmann::json&, ShapedPackages& p) {
             // The length 29 has to be given because the text contains zero bytes; without it the
             // string would end at the first of them.
             std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x20\0\0\0\x20\0\x08\x02\0\0\0", 29);
             // No image data follows the header, only zeros, so the refusal cannot come from
             // decoded pixels. At 8192 x 8192 and three bytes each, decoding first would need
             // about 201 million bytes.
             p.replaced["apple_region.png"] = png + std::string(64, '\0');
         },
         "8192x8192 is over 4096 pixels a side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shaped.Reset();
        // Each case edits its own copy, so the faults do not add up from one case to the next.
        nlohmann::json edited = description;
        c.edit(edited, shaped);
        // Cases that only change image files leave the description equal, and the zip's own
        // result.json is then served.
        if (edited != description) shaped.replaced["result.json"] = edited.dump();
        engine::ScopedLogCapture log;
        std::vector<CardMaskError> errors;
        CardMaskController::OnErrorOccur.Subscribe(
            this, [&errors](CardMaskError e, std::string) { errors.push_back(e); });
        CardMaskController& canvas = MakeCanvas(Apple());
        canvas.BeginCanvas(Apple(), true);
        TickUntil([&] { return !errors.empty() || canvas.IsReady(); });
        // Comparing the whole list checks both the kind of error and that it was raised exactly
        // once.
        EXPECT_EQ(errors, std::vector<CardMaskError>{CardMaskError::ArtworkError});
        EXPECT_FALSE(canvas.IsReady());
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        CardMaskController::OnErrorOccur.Unsubscribe(this);
        canvas.EndCanvas();
        world.Tick();
    }
}

TEST_F(CanvasTest, ProgressOfRegionsThePictureLacksIsDropped) {
    ASSERT_TRUE(engine::io::CreateFolders(temp.Path() / "data"));
    // SetUp points the persistent folder at this path, so the file has to be there before
    // BeginCanvas reads the progress.
    ASSERT_TRUE(
        engine::io::WriteText(temp.Path() / "data" / "apple.op", R"({"filledRegions":[3,9,90000,-4]})"));
    CardMaskController& canvas = MakeCanvas(Apple());
    canvas.BeginCanvas(Apple(), true);
    ASSERT_TRUE(TickUntil([&] { return Loaded(canvas); }));
    // 90000 and -4 are no regions of the apple and go; 3 and 9 stay in the order of the file.
    EXPECT_EQ(canvas.fill.opProgress.filledRegions, (std::vector<int>{3, 9}));
    // A filled region shows no number any more, while region 4, which is not in the progress file,
    // keeps its label.
    EXPECT_FALSE(canvas.NumberManager->Labels().contains(3));
    EXPECT_FALSE(canvas.NumberManager->Labels().contains(9));
    EXPECT_TRUE(canvas.NumberManager->Labels().contains(4));
}

// A damaged progress file costs only itself, loudly: it is kept aside, and the card loses the
// colours and the progress it showed, since the picture starts over.
TEST_F(CanvasTest, ADamagedProgressFileIsSetAsideAndTheCardStartsOver) {
    const std::filesystem::path data = temp.Path() / "data";
    ASSERT_TRUE(engine::io::CreateFolders(data));
    // The list and the object are never closed, so the JSON cannot be parsed, although 3 and 9
    // could still be read from it by eye.
    ASSERT_TRUE(engine::io::WriteText(data / "apple.op", R"({"filledRegions":[3,9)"));
    ASSERT_TRUE(engine::io::WriteText(data / "apple_colthu.png", "colours of before"));
    // A progress other than 0 is stored first, so the 0 expected below proves a reset and not just
    // a default.
    PlayerPrefHelper::GetInstance().SetCardProgress("apple", 0.4f);
    CardMaskController& canvas = MakeCanvas(Apple());
    canvas.BeginCanvas(Apple(), true);
    ASSERT_TRUE(TickUntil([&] { return Loaded(canvas); }));
    EXPECT_TRUE(canvas.fill.opProgress.filledRegions.empty());
    EXPECT_FALSE(engine::io::Exists(data / "apple.op"));
    EXPECT_FALSE(engine::io::Exists(data / "apple_colthu.png"));
    EXPECT_EQ(PlayerPrefHelper::GetInstance().GetCardProgress("apple"), 0.0f);
    bool keptAside = false;
    // The name set aside has a suffix after "corrupt-" that the test does not know, so the folder
    // is searched by prefix.
    for (const auto& entry : std::filesystem::directory_iterator(data))
        keptAside = keptAside || entry.path().filename().string().starts_with("apple.op.corrupt-");
    EXPECT_TRUE(keptAside);
}

// Apart from the waits nothing is compared here: a worker that used a canvas after its end would
// show up as a crash or a sanitizer report. Twelve rounds vary the moment at which the end meets
// the worker.
TEST_F(CanvasTest, EndingWhileTheWhiteWorkerRunsIsSafe) {
    for (int round = 0; round < 12; ++round) {
        CardMaskController& canvas = MakeCanvas(Apple());
        canvas.BeginCanvas(Apple(), true);
        // The mask worker needs the pixel sets of this step, so its end is the earliest moment at
        // which the worker can be running.
        ASSERT_TRUE(TickUntil([&] { return canvas.HasFinishStep(Step::InitFillDict); }));
        // The worker has just started on its copy of the maps.
        canvas.EndCanvas();
        world.Tick();
    }
    // Give the last workers time to end; none may touch a freed canvas.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The pool is attached to the world's hooks, so a last frame runs with the canvases gone and
    // the workers done.
    world.Tick();
}

}  // namespace
}  // namespace paint_testing
