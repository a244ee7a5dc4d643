/*
 * Builds the leaderboard's share of the scene: a button on the level screen, a display of five
 * boards over that screen, and a button with lamps on the debug canvas. buildLeaderboards runs the
 * helpers in turn and needs the level screen and debug canvas to stand in context.refs already.
 * Presses travel to the managers through lambdas that hold references, while the managers receive
 * pointers to the objects they fill. Motion comes from clips that find their targets by path and
 * start on animator flags, so an object's name, its clip path and its flag have to change
 * together.
 */
#include "engine/anim/Animator.hpp"
#include "engine/anim/ClipBuilder.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/services/GameServices.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "engine/ui/Image.hpp"
#include "playerdata/ShopManager.hpp"
#include "scene/ScreenKit.hpp"
#include "scene/ScreenParts.hpp"
#include "screens/GooglePlayGameManager.hpp"
#include "screens/LOMgr.hpp"
#include "screens/LeaderboardInterfaceManager.hpp"
#include "screens/LeaderboardOnlineManager.hpp"
#include "screens/LvlNrInterfaceManager.hpp"
#include "screens/ObjectLinks.hpp"

#include <array>
#include <string>

namespace scene::screenparts {

namespace {

using namespace screenkit;
using platform::Vec3;

/// The button's place on the level screen: the left edge, level with the rider's head.
constexpr Vec3 buttonHome{-285.0f, 140.0f, 0.0f};
// The name sits above the top board (462 against 288) and the sign-out button below the bottom one
// (-615 against -492). At 44 high the button ends at -637, just inside the 1280 high area that the
// dim rectangle covers.
constexpr Vec3 nameHome{0.0f, 462.0f, 0.0f};
constexpr Vec3 signOutHome{0.0f, -615.0f, 0.0f};
/// The boards' centres, top to bottom, in submission order.
constexpr std::array<float, 5> boardY{288.0f, 93.0f, -102.0f, -297.0f, -492.0f};
// Applied to the panel art alone. The texts are its siblings, not its children, so the uneven
// scale does not squash their letters.
constexpr Vec3 boardScale{0.95f, 0.86f, 1.0f};
// These three are see-through by their fourth number, so what lies behind a highlight, bar or
// dimmed backdrop still shows.
constexpr platform::Color ownGlow{1.0f, 0.82f, 0.25f, 0.6f};
constexpr platform::Color ownBar{1.0f, 0.55f, 0.1f, 0.35f};
constexpr platform::Color dim{0.165f, 0.106f, 0.239f, 0.45f};

/// What each board is called and the picture beside it.
struct BoardLook {
    // Points at a string literal, so the table can hold bare pointers with no owner.
    const char* title;
    const char* sprite;
    // Handed to addImage as the picture's scale; the track pictures use a smaller factor than the
    // two icons.
    float pictureScale;
};
// Indexed together with boardY and the display's own boards, so entry 2 here is the board at
// height -102. Reordering one of them alone would put scores under the wrong title, and a sixth
// board also means raising the loop limit in addDisplay.
constexpr std::array<BoardLook, 5> boardLooks{{
    {"ALL LEVELS", "iconTrophy", 1.55f},
    {"TOP LEVEL", "iconStar", 1.55f},
    {"BEACH", "track01", 0.6f},
    {"LOG", "track02", 0.6f},
    {"CAVE", "track03", 0.6f},
}};

// Starts from the panel text style and fixes the box height at 36, so the columns of a row differ
// only in size, alignment and width.
TextStyle rowStyle(int size, platform::TextAlign align, float width)
{
    TextStyle style = onPanel(size);
    style.align = align;
    style.box = {width, 36.0f};
    return style;
}

/// The level screen's leaderboard button, its wait and error pictures and their clips.
void addLevelButton(const ScreenContext& context, screens::LOMgr& manager)
{
    // Both pointers are followed straight away, so the level screen has to be built before this
    // runs.
    platform::Object& level = *context.refs.lvlNrInterfaceObj;
    screens::LvlNrInterfaceManager& levelMgr = *context.refs.lvlNrInterfaceMgr;
    platform::Object& group = addGroup(level, "leaderboardGroup", buttonHome);
    // At scale zero the button stays unseen until the show clip grows it.
    group.setLocalScale(uniform(0.0f));
    // The lambda keeps a reference to the manager, which therefore has to live as long as the
    // button.
    addButton(group, "leaderboardBtn", context.ui->find("btnLeaderboard"), {}, context.sounds,
              [&manager] { manager.LeaderBoardButton(); });
    platform::Image& wait =
        addImage(group, "leaderboardWait", context.ui->find("spinner"), {}, 1.25f);
    // The picture lies on the button; letting touches through keeps it from swallowing presses
    // meant for the button beneath.
    wait.setRaycastTarget(false);
    wait.object().setActive(false);
    levelMgr.leaderboardWaitObj = &wait.object();
    platform::Image& error = addImage(group, "leaderboardError", context.ui->find("iconError"),
                                      {40.0f, 40.0f, 0.0f}, 0.6f);
    error.setRaycastTarget(false);
    // The error clip switches this picture on at its start and off again at 0.8 seconds.
    error.object().setActive(false);
    TextStyle noteStyle = headline(22);
    noteStyle.box = {150.0f, 30.0f};
    // The note belongs to LOMgr, unlike the wait picture, whose pointer goes to the level screen's
    // manager.
    manager.leaderboardNoteObj =
        &addText(group, "leaderboardNote", "still sending", {0.0f, -72.0f, 0.0f}, noteStyle)
             .object();
    manager.leaderboardNoteObj->setActive(false);
    // The button is level content: the shop takes its place.
    if (auto* shop = screens::componentOf<playerdata::ShopManager>(levelMgr.shopObj)) {
        // The whole group goes on the list, so the wait and error pictures and the note follow the
        // button.
        shop->moreLvlInterfaceObjs.push_back(&group);
    }
    // The level screen covers its controls during transitions; the button lies above that
    // cover otherwise, so it is put back under it.
    if (levelMgr.topGroundObj != nullptr) {
        // The cover already has this parent; setting it again moves it behind the new group in the
        // child order, and later children lie on top.
        levelMgr.topGroundObj->setParent(level);
    }

    // This is the level screen's own animator, so the paths below start at that screen's root and
    // the clips sit beside the ones the screen adds itself.
    platform::Animator& animator = *level.get<platform::Animator>();
    // The key at zero holds the group at nothing until the growth starts at 0.15 seconds. Without
    // it the scale would have no value from this clip for that first stretch.
    animator.addClip(platform::ClipBuilder("levelLeaderboardShow", 0.45f)
                         .scale("leaderboardGroup",
                                then({{0.0f, uniform(0.0f)}}, tween(0.15f, 0.45f, uniform(0.0f),
                                                                    uniform(1.0f), Ease::OutBack)))
                         .build());
    animator.addClip(platform::ClipBuilder("levelLeaderboardHide", 0.3f)
                         .scale("leaderboardGroup",
                                tween(0.0f, 0.25f, uniform(1.0f), uniform(0.0f), Ease::InBack))
                         .build());
    // Half a turn in each 0.45 seconds keeps the speed even, and -360 degrees looks the same as 0,
    // so the loop restarts without a visible jump.
    animator.addClip(platform::ClipBuilder("levelLeaderboardWait", 0.9f)
                         .rotation("leaderboardGroup/leaderboardWait",
                                   {{0.0f, 0.0f}, {0.45f, -180.0f}, {0.9f, -360.0f}})
                         .loop()
                         .build());
    // The swing dies away around buttonHome: x goes from -285 to -299, -271, -296.2, -276.6,
    // -289.2 and back to -285. The keys are absolute places, so they are built from the constant
    // that also placed the group.
    const Vec3 shake = Vec3{14.0f, 0.0f, 0.0f};
    animator.addClip(
        platform::ClipBuilder("levelLeaderboardError", 0.8f)
            .position("leaderboardGroup", {{0.0f, buttonHome},
                                           {0.06f, buttonHome - shake},
                                           {0.12f, buttonHome + shake},
                                           {0.18f, buttonHome - shake * 0.8f},
                                           {0.24f, buttonHome + shake * 0.6f},
                                           {0.30f, buttonHome - shake * 0.3f},
                                           {0.36f, buttonHome}})
            .active("leaderboardGroup/leaderboardError", {{0.0f, true}, {0.8f, false}})
            .scale("leaderboardGroup/leaderboardError",
                   then(tween(0.0f, 0.2f, uniform(0.0f), uniform(0.6f), Ease::OutBack),
                        tween(0.6f, 0.8f, uniform(0.6f), uniform(0.0f), Ease::InBack)))
            .colour("leaderboardGroup/leaderboardBtn",
                    then(tween(0.0f, 0.1f, white, berry), tween(0.3f, 0.8f, berry, white)))
            .event(0.8f, "animatorLeaderboardsErrorEnd")
            .build());
    // The level screen ties its own clips to showFL and hideFL as well, which is why the button
    // comes and goes with the screen. The two clips here carry no end event, because the screen's
    // longer ones report the end.
    animator.when("showFL", "levelLeaderboardShow");
    animator.when("hideFL", "levelLeaderboardHide");
    animator.when("leaderboardWaitFL", "levelLeaderboardWait");
    animator.when("leaderboardErrorFL", "levelLeaderboardError");
}

/// One board: its picture, title, best entries and the player's own row.
void addBoard(const ScreenContext& context, platform::Object& parent, int index,
              screens::LeaderboardInterfaceManager::BoardView& view)
{
    // The index picks from two tables of five, so it has to lie between 0 and 4.
    const BoardLook& look = boardLooks[static_cast<std::size_t>(index)];
    platform::Object& board = addGroup(parent, "board" + std::to_string(index),
                                       {0.0f, boardY[static_cast<std::size_t>(index)], 0.0f});
    addImage(board, "boardPanel", context.ui->find("panelWide"), {})
        .object()
        .setLocalScale(boardScale);
    addImage(board, "picture", context.ui->find(look.sprite), {-222.0f, 0.0f, 0.0f},
             look.pictureScale);
    TextStyle titleStyle = onPanel(30);
    titleStyle.color = orange;
    titleStyle.box = {440.0f, 40.0f};
    // The view keeps plain pointers to objects the scene holds; the manager writes through them
    // later.
    view.title = &addText(board, "title", look.title, {70.0f, 60.0f, 0.0f}, titleStyle).object();

    // Rows are 29 apart: entries 0, 1 and 2 land at 28, -1 and -30. An entry 3 would land at -59,
    // on top of the player's own row at -60, so raising shownEntries needs a new layout.
    for (int i = 0; i < screens::LeaderboardInterfaceManager::shownEntries; ++i) {
        auto& entry = view.entries[static_cast<std::size_t>(i)];
        platform::Object& row = addGroup(board, "entry" + std::to_string(i),
                                         {70.0f, 28.0f - 29.0f * static_cast<float>(i), 0.0f});
        entry.root = &row;
        // Added before the texts so that it lies behind them.
        entry.highlight =
            &addRect(row, "highlight", ownGlow, {420.0f, 28.0f}, {-5.0f, 0.0f, 0.0f}).object();
        // The columns do not touch: rank spans -215 to -155, name -145 to 105 and score 110 to
        // 200. Widening one box means moving its neighbours.
        entry.rank = &addText(row, "rank", "", {-185.0f, 0.0f, 0.0f},
                              rowStyle(26, platform::TextAlign::Right, 60.0f))
                          .object();
        // A player's name starts where it always did and ends short of the score column: a
        // long one shrinks, then is cut with "…", never running into the score.
        platform::Text& nameText = addText(row, "name", "", {-20.0f, 0.0f, 0.0f},
                                           rowStyle(26, platform::TextAlign::Left, 250.0f));
        nameText.setFitFloor(18);
        entry.name = &nameText.object();
        entry.score = &addText(row, "score", "", {155.0f, 0.0f, 0.0f},
                               rowStyle(26, platform::TextAlign::Right, 90.0f))
                           .object();
        // Rows start switched off, so a board without entries shows no blank lines.
        row.setActive(false);
    }

    // The own row stays on from the start, with "-" for rank and score until real values arrive.
    platform::Object& own = addGroup(board, "own", {70.0f, -60.0f, 0.0f});
    addRect(own, "ownBar", ownBar, {420.0f, 30.0f}, {-5.0f, 0.0f, 0.0f});
    TextStyle you = rowStyle(26, platform::TextAlign::Left, 120.0f);
    you.color = orange;
    addText(own, "you", "YOU", {-155.0f, 0.0f, 0.0f}, you);
    // The box runs from -145 to 115, so the player's rank begins at the same left edge as the
    // names above, and the score below it ends at 200 like the other scores.
    view.ownRank = &addText(own, "rank", "-", {-15.0f, 0.0f, 0.0f},
                            rowStyle(28, platform::TextAlign::Left, 260.0f))
                        .object();
    view.ownScore = &addText(own, "score", "-", {155.0f, 0.0f, 0.0f},
                             rowStyle(28, platform::TextAlign::Right, 90.0f))
                         .object();
    TextStyle statusStyle = onPanel(24);
    statusStyle.bold = false;
    statusStyle.box = {440.0f, 36.0f};
    // Empty at first and added last, at the board's middle, so a message lies over the entry rows.
    view.status = &addText(board, "status", "", {70.0f, 0.0f, 0.0f}, statusStyle).object();
}

// Builds both clips of the display. Bar, name and backdrop have fixed tracks; the loop adds one
// track per board, each starting a little after the one before.
void addDisplayClips(platform::Animator& animator)
{
    platform::ClipBuilder show("leaderboardShow", 0.65f);
    show.colour("background", tween(0.0f, 0.15f, clear, white))
        .scale("background", backdropSettle(0.45f))
        .position("topBar", tween(0.05f, 0.4f, topBarAway, topBarHome, Ease::OutBack))
        .scale("nameGroup", tween(0.1f, 0.4f, uniform(0.0f), uniform(1.0f), Ease::OutBack));
    // The backdrop starts to fade only at 0.2 seconds, so the parts in front are mostly gone
    // before the level screen shows through.
    platform::ClipBuilder hide("leaderboardHide", 0.4f);
    hide.position("topBar", tween(0.0f, 0.25f, topBarHome, topBarAway, Ease::InBack))
        .scale("nameGroup", tween(0.0f, 0.2f, uniform(1.0f), uniform(0.0f), Ease::InBack))
        .colour("background", tween(0.2f, 0.4f, white, clear));
    // Board 4 grows from 0.3 to 0.6 seconds and shrinks from 0.12 to 0.32. Both end before the
    // events at 0.65 and 0.4, so a sixth board or a longer step has to be checked against these
    // times.
    for (std::size_t i = 0; i < boardY.size(); ++i) {
        // Has to match the "boards" group of addDisplay and the names given in addBoard.
        const std::string path = "boards/board" + std::to_string(i);
        const float at = 0.1f + 0.05f * static_cast<float>(i);
        show.scale(path, then({{0.0f, uniform(0.0f)}},
                              tween(at, at + 0.3f, uniform(0.0f), uniform(1.0f), Ease::OutBack)));
        const float out = 0.03f * static_cast<float>(i);
        hide.scale(path, tween(out, out + 0.2f, uniform(1.0f), uniform(0.0f), Ease::InBack));
    }
    // Each event sits at its clip's full length, so the manager hears of the end only when the
    // motion is over.
    animator.addClip(show.event(0.65f, "animatorEndShow").build());
    animator.addClip(hide.event(0.4f, "animatorEndHide").build());
    animator.when("showFL", "leaderboardShow");
    animator.when("hideFL", "leaderboardHide");
}

/// The board display, over the level screen.
screens::LeaderboardInterfaceManager& addDisplay(const ScreenContext& context)
{
    platform::Object& root = context.scene.root().addChild("LeaderboardInterface");
    // A canvas of its own, with its own sorting order, lets the display lie over the level screen
    // without being its child.
    root.add<platform::Canvas>().setSortingOrder(leaderboardSortingOrder);
    auto& animator = root.add<platform::Animator>();
    auto& display = root.add<screens::LeaderboardInterfaceManager>();
    display.animator = &animator;

    addImage(root, "background", context.ui->find("levelBackground"), {}, backdropZoom);
    // The sunbeams stay, dimmed, so the boards read easily over them.
    addRect(root, "backgroundDim", dim, {720.0f, 1280.0f});

    // Created at its off-screen place, where the show clip's track for it begins.
    platform::Object& top = addGroup(root, "topBar", topBarAway);
    platform::Button& back =
        addButton(top, "leaderboardBackBtn", context.ui->find("btnBack"), {-280.0f, 0.0f, 0.0f},
                  context.sounds, [&display] { display.leaderboardBackBtn(); });
    TextStyle titleStyle = headline(52);
    titleStyle.color = sun;
    titleStyle.box = {470.0f, 80.0f};
    addText(top, "leaderboardTitle", "LEADERBOARDS", {60.0f, 0.0f, 0.0f}, titleStyle);

    platform::Object& name = addGroup(root, "nameGroup", nameHome);
    platform::Button& nameBtn =
        addButton(name, "playerNameBtn", context.ui->find("buttonWidePurple"), {}, context.sounds,
                  [&display] { display.playerNameBtn(); });
    // Wide for a long name, and short of the back button beside it.
    nameBtn.object().setLocalScale({1.36f, 0.75f, 1.0f});
    TextStyle nameStyle = headline(34);
    nameStyle.box = {410.0f, 60.0f};
    // The text hangs on the group and not on the button, so the button's uneven scale leaves the
    // letters alone.
    platform::Text& nameText = addText(name, "playerNameText", "", {0.0f, 4.0f, 0.0f}, nameStyle);
    nameText.setFitFloor(22);
    display.playerNameTextObj = &nameText.object();
    TextStyle hintStyle = headline(22);
    hintStyle.bold = false;
    hintStyle.box = {500.0f, 32.0f};
    display.playerNameHintObj =
        &addText(name, "playerNameHint", "", {0.0f, -54.0f, 0.0f}, hintStyle).object();

    platform::Object& boards = addGroup(root, "boards");
    for (int i = 0; i < 5; ++i) {
        // addBoard stores its pointers straight into the display's own view, so the manager needs
        // no search by name later.
        addBoard(context, boards, i, display.boards[static_cast<std::size_t>(i)]);
    }

    // Signing out sits apart from the name, at the foot, where it is not pressed by chance.
    platform::Button& signOut =
        addSizedButton(root, "signOutBtn", context.ui->find("buttonSmallRed"), signOutHome,
                       {180.0f, 44.0f}, context.sounds, [&display] { display.signOutBtn(); });
    TextStyle signOutStyle = headline(22);
    signOutStyle.box = {170.0f, 36.0f};
    // Here the text can be the button's child, since this button gets its shape as a size and not
    // as a scale.
    display.signOutTextObj =
        &addText(signOut.object(), "signOutText", "SIGN OUT", {0.0f, 2.0f, 0.0f}, signOutStyle)
             .object();
    display.signOutBtnObj = &signOut.object();
    // Off at first; the manager holds the pointer it needs to bring the button up.
    signOut.object().setActive(false);

    // Added after the controls so that it covers them.
    display.topGroundObj = &addTopGround(root, "topGround");
    // Ties the escape key to the back button, so both ways out run the same handler.
    root.add<platform::EscapeControl>().controls = {&back.object()};
    addDisplayClips(animator);
    root.setActive(false);
    return display;
}

/// The second path's button and lamps on the debug panel; off until a developer needs them.
void addSecondPath(const ScreenContext& context, screens::LeaderboardOnlineManager& online,
                   screens::GooglePlayGameManager& gpg)
{
    platform::Object& debug = *context.refs.debugCanvasInterfaceObj;
    platform::Object& group = addGroup(debug, "leaderboardOnline", {250.0f, -420.0f, 0.0f});
    addButton(group, "leaderboardOnlineBtn", context.ui->find("btnLeaderboard"), {}, context.sounds,
              [&online] { online.leaderboardOnlineBtn(); })
        .object()
        .setLocalScale(uniform(0.7f));
    // Green and red alternate, lamp by lamp. The loop relies on this order: index 3 gives number 3
    // / 2 + 1 = 2 and, being odd, red, hence "lamp2r" at height 0. The double pointers let it fill
    // six separate fields.
    const std::array<platform::Object**, 6> lamps{&gpg.lamp1g, &gpg.lamp1r, &gpg.lamp2g,
                                                  &gpg.lamp2r, &gpg.lamp3g, &gpg.lamp3r};
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        const bool green = i % 2 == 0;
        const std::string lampName =
            "lamp" + std::to_string(i / 2 + 1) + (green ? std::string("g") : std::string("r"));
        platform::Image& lamp =
            addImage(group, lampName, context.ui->find(green ? "lampGreen" : "lampRed"),
                     {-70.0f, 50.0f - 50.0f * static_cast<float>(i / 2), 0.0f}, 0.8f);
        lamp.object().setActive(false);
        *lamps[i] = &lamp.object();
    }
    group.setActive(false);
}

} // namespace

// Entry point, to be called once the level screen has been built. It makes the manager, the
// button, the display and the second path in that order, then publishes the results.
void buildLeaderboards(const ScreenContext& context)
{
    platform::Object& holder = context.scene.root().addChild("LOMgr");
    auto& manager = holder.add<screens::LOMgr>();
    manager.playerDataObj = context.refs.playerDataObj;
    manager.LvlNrInterfaceObj = context.refs.lvlNrInterfaceObj;
    manager.debugCanvasObj = context.refs.debugCanvasInterfaceObj;
    addLevelButton(context, manager);

    screens::LeaderboardInterfaceManager& display = addDisplay(context);
    manager.leaderboardInterfaceObj = &display.object();
    // Game services may be absent. The display is then built all the same, only without a services
    // pointer or an opening callback.
    if (platform::GameServices* services = context.scene.context().gameServices) {
        display.gameServices = services;
        // The callback holds a reference to the display, so the display has to outlive any call
        // the services make.
        services->setLeaderboardDisplay([&display] { display.animatorStartShow(); });
    }

    platform::Object& second = context.scene.root().addChild("LeaderboardOnline");
    auto& gpg = second.add<screens::GooglePlayGameManager>();
    // Both components share one object and are linked by pointer, so the button reaches the online
    // manager and the lamps belong to the other one.
    auto& online = second.add<screens::LeaderboardOnlineManager>();
    online.playerData = context.refs.playerDataObj;
    online.gpgMgr = &gpg;
    addSecondPath(context, online, gpg);

    context.refs.loMgr = &manager;
    context.refs.leaderboardInterfaceObj = &display.object();
    context.refs.leaderboardInterfaceMgr = &display;
}

} // namespace scene::screenparts
