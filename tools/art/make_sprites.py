#!/usr/bin/env python3
"""Writes every sprite of Banana Racer as SVG under assets/sprites/<sheet>/<name>.svg and the
sprite list assets/sprites/README.md.  Run from anywhere: python3 tools/art/make_sprites.py"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "sprites"))

import bananas  # noqa: E402
import grandpa  # noqa: E402
import ui  # noqa: E402
import icons  # noqa: E402
import items  # noqa: E402
import scenes  # noqa: E402

REG = []


def riders():
    for c in bananas.COLOURS8:
        for pose in ("Left", "Right", "Neutral"):
            bananas.rider(c, pose).save(ROOT, "riders", f"{c}{pose}Banan", REG,
                                        f"{c} rider, {pose.lower()} pose (world 0.30 x 0.48)")


def player_marker():
    ui.player_marker().save(ROOT, "riders", "playerMarker", REG,
                            "ring under the player's rider (world 0.64 x 0.64)")


def race_looks():
    for i, look in enumerate([None, "look02", "look03", "look04", "look05"], start=1):
        for pose in ("Left", "Right", "Neutral"):
            bananas.rider("Yellow", pose, look=look).save(
                ROOT, "looks", f"look{i:02d}{pose}", REG, f"player rider in look{i:02d}, {pose.lower()} pose")


FAN_NAMES = ["Yellow", "Green", "Red", "Brown", "Aqua", "DarkBrown", "Violet", "Grey"]
SMALL_FAN_NAMES = ["Yellow", "Green", "Red", "Brown", "Aqua", "DarkBrown", "Violet", "Gray"]


def fans():
    for colour, bn, sn in zip(bananas.COLOURS8, FAN_NAMES, SMALL_FAN_NAMES):
        s = bananas.SVG(40, 50, 336, 420)
        bananas.character(s, colour, tx=18, ty=0, arms="up", mood="cheer", ow=17)
        s.save(ROOT, "fans", "fanBig" + bn, REG, f"big cheering {colour} fan (world 0.40 x 0.50)")
        s = bananas.SVG(28, 36, 327, 420)
        bananas.character(s, colour, tx=14, ty=0, arms="up", mood="happy", ow=22, shoes="#3b7cf2")
        s.save(ROOT, "fans", "fanSmall" + sn, REG, f"small cheering {colour} fan, a kid (world 0.28 x 0.36)")


def grandpa_parts():
    g = grandpa
    g.body().save(ROOT, "grandpa", "body", REG, "grandpa's body, 1.0 x 1.2 world units; pivot at its centre")
    g.eye_whites().save(ROOT, "grandpa", "eyeBckr", REG, "whites of both eyes, at (0, 0.305) on the body")
    g.pupil().save(ROOT, "grandpa", "eyeL", REG, "left pupil, at (-0.09, 0) in the eyes object")
    g.pupil().save(ROOT, "grandpa", "eyeR", REG, "right pupil, at (0.09, 0) in the eyes object")
    g.eyebrow(-1).save(ROOT, "grandpa", "brL", REG, "left eyebrow, at (-0.09, 0.415)")
    g.eyebrow(1).save(ROOT, "grandpa", "brR", REG, "right eyebrow, at (0.09, 0.415)")
    for i in range(1, 6):
        g.eyelid(i).save(ROOT, "grandpa", f"brQ{i}", REG,
                         f"eyelids frame {i} of 5 ({'open' if i == 1 else 'closed' if i == 5 else 'closing'}), at (0, 0.305)")


ROUND_BUTTONS = [
    ("btnPlay", "Green", "play", 180, "play / start / continue"),
    ("btnPause", "Orange", "pause", 120, "pause the race"),
    ("btnNext", "Orange", "next", 120, "next level / next shop item"),
    ("btnPrevious", "Orange", "previous", 120, "previous level / previous shop item"),
    ("btnBack", "Blue", "back", 120, "back"),
    ("btnRestart", "Orange", "restart", 120, "restart the race"),
    ("btnHome", "Blue", "home", 120, "end the race, back to the level screen"),
    ("btnShop", "Pink", "shop", 120, "open the shop"),
    ("btnTrophy", "Gold", "trophy", 120, "open the trophy map"),
    ("btnLeaderboard", "Purple", "leaderboard", 120, "leaderboards"),
    ("btnOptions", "Grey", "options", 120, "options"),
    ("btnClose", "Red", "close", 120, "close a panel"),
    ("btnVideo", "Teal", "video", 120, "watch a rewarded video"),
    ("btnUpgradeEngine", "Red", "engine", 120, "buy an engine-power upgrade"),
    ("btnUpgradeMass", "Blue", "mass", 120, "buy a mass upgrade"),
    ("btnStatistics", "Teal", "statistics", 120, "statistics panel toggle"),
    ("btnCredits", "Purple", "info", 120, "credits"),
    ("btnQuit", "Red", "quit", 120, "quit the game"),
    ("btnOk", "Green", "check", 120, "confirm"),
    ("soundButtonON", "Green", "soundOn", 120, "all-sounds button, sound on"),
    ("soundButtonOFF", "Grey", "soundOff", 120, "all-sounds button, sound off"),
]


def ui_sheet():
    for name, col, icon, size, purpose in ROUND_BUTTONS:
        ui.round_button(ui.COLOURS[col], icon, size=size, icon_size=64).save(ROOT, "ui", name, REG, purpose + " (round button)")
    for col in ("Green", "Orange", "Blue", "Red", "Purple"):
        ui.pill_button(ui.COLOURS[col], 320, 110).save(ROOT, "ui", f"buttonWide{col}", REG,
                                                       f"{col.lower()} wide caption button; the caption is drawn by the game")
    for col in ("Green", "Red", "Blue"):
        ui.pill_button(ui.COLOURS[col], 200, 90).save(ROOT, "ui", f"buttonSmall{col}", REG,
                                                      f"{col.lower()} small caption button (Yes / No / OK)")
    for name, w, h, purpose in (("panelWide", 640, 220, "wide panel"), ("panelTall", 620, 900, "tall panel (options, statistics, end of race)"),
                                ("panelSmall", 300, 120, "small panel (money, level)"), ("panelMedium", 620, 520, "medium panel (confirmations, tutorial)"),
                                ("panelSquare", 420, 420, "square panel")):
        ui.panel(w, h, r=36 if min(w, h) > 150 else 28, band=16 if min(w, h) > 150 else 12).save(ROOT, "ui", name, REG, purpose)
    ui.hud_panel(420, 150).save(ROOT, "ui", "hudPanel", REG, "race screen middle panel behind lap, place and timers")
    ui.hud_panel(240, 76).save(ROOT, "ui", "hudPill", REG, "race screen value pill (level, money)")
    ui.strip(720, 120).save(ROOT, "ui", "raceTopStrip", REG, "race screen top strip banner")
    ui.coin(64).save(ROOT, "ui", "iconCoin", REG, "money")
    ui.coin(128).save(ROOT, "ui", "iconCoinBig", REG, "money, large (prize panel)")
    ui.lap_flag(64).save(ROOT, "ui", "iconLap", REG, "lap counter: chequered flag")
    ui.medal(64).save(ROOT, "ui", "iconPlace", REG, "place: medal")
    ui.medal_numbered(64, ui.GOLD, 1).save(ROOT, "ui", "medalGold", REG, "end of race: gold medal, first place")
    ui.medal_numbered(64, ui.SILVER, 2).save(ROOT, "ui", "medalSilver", REG, "end of race: silver medal, second place")
    ui.medal_numbered(64, ui.BRONZE, 3).save(ROOT, "ui", "medalBronze", REG, "end of race: bronze medal, third place")
    ui.ribbon(64).save(ROOT, "ui", "medalRibbon", REG, "end of race: plain ribbon, fourth place and below")
    ui.timer(64).save(ROOT, "ui", "iconTimer", REG, "race and lap timers: stopwatch")
    ui.icon_only(icons.lock(), 64).save(ROOT, "ui", "iconLock", REG, "locked")
    ui.icon_only(icons.star(), 64).save(ROOT, "ui", "iconStar", REG, "record / star")
    ui.icon_only(icons.engine(), 64, "#ffd21f").save(ROOT, "ui", "iconEngine", REG, "engine-power level")
    ui.icon_only(icons.mass(), 64, "#7d889e").save(ROOT, "ui", "iconMass", REG, "mass level")
    ui.icon_only(icons.check(), 64, "#4cc93a").save(ROOT, "ui", "iconCheck", REG, "done / active")
    ui.icon_only(icons.trophy(), 64, "#ffc21f").save(ROOT, "ui", "iconTrophy", REG, "award")
    for lab, name in (("3", "countdown3"), ("2", "countdown2"), ("1", "countdown1"), ("Go", "countdownGo"), ("", "countdownBubble")):
        ui.countdown(lab).save(ROOT, "ui", name, REG, "countdown " + (lab or "bubble without a numeral"))
    ui.toggle(True).save(ROOT, "ui", "toggleOn", REG, "options toggle, on")
    ui.toggle(False).save(ROOT, "ui", "toggleOff", REG, "options toggle, off")
    ui.slider_track().save(ROOT, "ui", "sliderTrack", REG, "options slider: the groove")
    ui.slider_handle().save(ROOT, "ui", "sliderHandle", REG, "options slider: the knob")
    ui.lamp(ui.GREEN).save(ROOT, "ui", "lampGreen", REG, "leaderboard lamp: signed in")
    ui.lamp(ui.RED).save(ROOT, "ui", "lampRed", REG, "leaderboard lamp: failed")
    ui.spinner().save(ROOT, "ui", "spinner", REG, "wait animation (rotate it)")
    ui.error_badge().save(ROOT, "ui", "iconError", REG, "error animation picture")
    ui.hint_tap().save(ROOT, "ui", "hintTap", REG, "tap hint: a pointing hand with ripples (tap for level info / tap the rider)")
    ui.bubble().save(ROOT, "ui", "hintBubble", REG, "speech bubble for hint texts")
    ui.tutorial(True).save(ROOT, "ui", "tutorialHold", REG, "tutorial: touch and hold turns left")
    ui.tutorial(False).save(ROOT, "ui", "tutorialRelease", REG, "tutorial: no touch turns right")
    ui.tutorial_tap().save(ROOT, "ui", "tutorialTap", REG, "tutorial: tap fast to ride straight and build nitro")
    ui.ad_tab().save(ROOT, "ui", "adTab", REG, "level screen video tab (slides in from the right)")
    ui.record_badge().save(ROOT, "ui", "recordBadge", REG, "new record ribbon")


def shop_sheet():
    # The track pictures are drawn from the tracks' own layouts, whose modules share names with
    # these: they are written by their own process.
    subprocess.run([sys.executable, os.path.join(HERE, "track_pictures.py")], check=True)
    for n, place in ((1, "beach"), (2, "log"), (3, "cave")):
        REG.append(("shop", f"track{n:02d}", 112, 176, f"shop item: track {n} ({place}), the whole track in miniature"))
        REG.append(("ui", f"track{n:02d}", 140, 220, f"track picker picture: track {n} ({place}), the whole track in miniature"))
    for i, title in enumerate(items.SMOKE_TITLES):
        items.smoke_icon(i).save(ROOT, "shop", f"smoke{i + 1:02d}", REG, f"shop item: dust style {title}")
    items.shop_tile().save(ROOT, "shop", "shopTile", REG, "tile background (canvas) of one shop item")
    items.tab(ui.ORANGE).save(ROOT, "shop", "tabPrice", REG, "price tab (the price text is drawn on it); tile position (-30, 37)")
    items.tab(ui.GREEN).save(ROOT, "shop", "tabActive", REG, "active tab (its text is drawn on it); tile position (-30, 37)")
    items.title_plate().save(ROOT, "shop", "titlePlate", REG, "ribbon under the tile for the item title")
    items.padlock().save(ROOT, "shop", "shopLock", REG, "padlock over a not-bought item; tile position (-34, -6)")
    items.padlock(72, 84).save(ROOT, "ui", "trackLocker", REG, "locker over the track picker while a locked track is selected")
    items.shelf_arrow(1).save(ROOT, "shop", "shelfNext", REG, "shelf arrow: next items")
    items.shelf_arrow(-1).save(ROOT, "shop", "shelfPrevious", REG, "shelf arrow: previous items")
    items.shelf_plank().save(ROOT, "shop", "shelfPlank", REG, "wooden plank under a shelf of tiles")


def particles_sheet():
    for i, title in enumerate(items.SMOKE_TITLES):
        items.particle(i).save(ROOT, "particles", f"smoke{i + 1:02d}", REG, f"dust particle, style {title} (tinted by the rider colour)")
    items.spark().save(ROOT, "particles", "spark", REG, "collision spark (tinted)")
    items.confetti().save(ROOT, "particles", "confetti", REG, "finish confetti strip (tinted)")
    items.confetti_star().save(ROOT, "particles", "confettiStar", REG, "finish confetti star (tinted)")
    items.firework().save(ROOT, "particles", "firework", REG, "firework burst particle (tinted)")
    items.glow().save(ROOT, "particles", "glow", REG, "soft glow particle (tinted)")
    items.flame().save(ROOT, "particles", "flame", REG, "nitro flame puff (own colours)")


def trophy_sheet():
    for m in ("Bronze", "Silver", "Gold"):
        items.cup_picture(m).save(ROOT, "trophy", "cup" + m, REG, f"{m.lower()} banana cup (award screen)")
    items.cup_bumni().save(ROOT, "trophy", "cupBumni", REG, "final award: the crowned golden banana")
    items.trophy_button("Lock").save(ROOT, "trophy", "trophyLock", REG, "trophy map button of an award not yet earned")
    for i, kind in enumerate(["Red", "Brown", "Aqua", "DarkBr", "Violet", "Gray", "Bronze", "Silver", "Gold", "Final"]):
        items.trophy_button(kind).save(ROOT, "trophy", f"trophyLvl{(i + 1) * 10:03d}", REG,
                                       f"trophy map button: award for passing level {(i + 1) * 10}")
    items.award_dots().save(ROOT, "trophy", "awardBckrDot", REG, "award backdrop: rings of dots (tinted)")
    items.award_splash().save(ROOT, "trophy", "awardSplash", REG, "award backdrop: splash (tinted)")
    items.award_stripe().save(ROOT, "trophy", "awardStripe", REG, "award backdrop: one ray; rotate copies around the centre (tinted)")
    items.award_dot().save(ROOT, "trophy", "awardDot", REG, "award backdrop: one floating dot (tinted)")


def scenes_sheet():
    scenes.menu_background().save(ROOT, "ui", "menuBackground", REG, "main menu background: tropical beach (full screen)")
    scenes.level_background().save(ROOT, "ui", "levelBackground", REG, "level screen background (full screen)")
    scenes.shop_background().save(ROOT, "shop", "shopBackground", REG, "shop background with the awning (full screen)")
    scenes.logo_emblem().save(ROOT, "ui", "logoEmblem", REG, "main menu logo emblem; the title is written on its ribbon by the game")
    for n, place in ((1, "beach"), (2, "forest and river, log track"), (3, "cave")):
        scenes.trophy_map(n).save(ROOT, "trophy", f"trophyMapBckr{n:02d}", REG,
                                  f"trophy map background of track {n} ({place}), with ten cup places")


def big():
    for c in bananas.COLOURS8 + ["Blue", "Dark"]:
        s = bananas.SVG(300, 420)
        bananas.character(s, c, arms="wave", ow=10)
        s.save(ROOT, "big", "big" + c, REG, f"large {c} banana for the award screen and the transition")
    s = bananas.SVG(300, 420)
    bananas.character(s, "DarkBr", arms="wave", ow=10)
    s.save(ROOT, "big", "bigDarkBrown", REG, "large dark-brown banana (transition name)")


def looks_portraits():
    for i, look in enumerate([None, "look02", "look03", "look04", "look05"], start=1):
        for sheet, size in (("ui", 240), ("shop", 120)):
            s = bananas.SVG(size, size, 360, 360)
            bananas.character(s, "Yellow", tx=60, ty=38, scale=0.8, arms="hips" if i != 1 else "wave",
                              look=look, ow=12)
            s.save(ROOT, sheet, f"look{i:02d}", REG, f"portrait of look{i:02d} (bumni button / shop item)")


SHEET_NOTES = {
    "riders": "The eight colour types, three poses each, named colour + pose suffix "
              "(`YellowLeftBanan`, `DarkBrNeutralBanan` ...). Seen from above, nose up (+y is the heading); "
              "30 x 48 px = 0.30 x 0.48 world units. The rear-wheel centres (tire-trace markers) sit at "
              "(-0.102, -0.152) and (0.102, -0.152) world units from the pivot; the front wheel at (0, 0.18). "
              "Yellow (type 0) is the player.",
    "looks": "The player's rider in the shop looks (`lookRaceAtlas`): look name + Left / Right / Neutral. "
             "Same size, pivot and wheel places as the riders. look01 is the plain yellow rider "
             "(the game keeps the colour-type pictures for look01; the files exist for completeness).",
    "fans": "Audience figures of the fan table, exact spellings (fanBigGrey but fanSmallGray, "
            "fanBigDarkBrown). They face up (their feet at the bottom); the audience rotates them towards the road.",
    "grandpa": "Parts of the grandpa figure, drawn to be stacked at these local positions "
               "(world units from the body's centre, y up), in drawing order: `body` (0, 0); `eyeBckr` (0, 0.305); "
               "the eyes object at (0, 0.305) holding `eyeL` at (-0.09, 0) and `eyeR` at (0.09, 0) "
               "(the eyes may move about +-0.03 across and +-0.02 up and down and stay inside the whites); "
               "the eyelids object showing `brQ1` (open) ... `brQ5` (closed) at (0, 0.305); "
               "`brL` at (-0.09, 0.415) and `brR` at (0.09, 0.415). The figure is 1.0 x 1.2 units.",
    "big": "Large front-view bananas for the award screen (`big` + colour name) and the "
           "big-banana transition (which also uses bigBlue, bigDark and bigDarkBrown).",
    "trophy": "Award screen cups, the final award, the trophy-map buttons (`trophyLock`, `trophyLvl010` ... "
              "`trophyLvl100`), the trophy-map background of each track and the tinted award backdrops "
              "(white, so the award's tint colours them). Cup places on the trophy maps, in picture pixels "
              "from the top-left corner (and in interface units from the screen centre, y up): "
              "{stops}.",
    "shop": "Item pictures looked up by `nameImage` (track01..03, look01..05, smoke01..04) and the tile parts. "
            "Suggested tile layout (interface units from the tile centre, y up; the tab and padlock places are "
            "the shop's own): shopTile at (0, 0), the item picture (120 x 120) at (0, 8), tabPrice and tabActive at "
            "(-30, 37) (their texts drawn on them), shopLock at (-34, -6), titlePlate at (0, -86). Tiles are 154 "
            "apart; shelfNext / shelfPrevious sit beside the middle three tiles, shelfPlank under a shelf.",
    "particles": "White / light grey particle pictures that the particle systems tint: the four dust styles "
                 "(smoke01 Cartoon: puff with star sparkles; smoke02 Natural: soft round puff; smoke03 Dirty: "
                 "square pixel clods; smoke04 Candy: candy heart with a swirl), sparks and finish effects.",
    "ui": "Interface pictures in interface units (the 720 x 1280 canvas). Captions, numbers and titles are "
          "drawn by the game with SDL2_ttf on top of the caption buttons, panels, pills, tabs, bubbles and the "
          "logo's ribbon. `look01` ... `look05` here are the level screen's bumni button pictures "
          "(`lookAllInOneLvlNrInterfaceAtlas`), `track01` ... `track03` the track picker's.",
}


def write_readme():
    stops = "; ".join(f"{i + 1}: ({x}, {y}) = ({x - 360}, {640 - y})" for i, (x, y) in enumerate(scenes.STOPS))
    lines = ["# Banana Racer sprites", "",
             "Every picture of the game as a hand-made SVG, `assets/sprites/<sheet>/<spriteName>.svg`: the folder is "
             "the sprite sheet, the file stem the sprite name the game looks up. The `width`/`height` attributes "
             "give the size on screen: world sprites at 100 px per world unit, interface sprites in interface "
             "units of the 720 x 1280 canvas. Every pivot is the picture's centre. The art may be rasterised at "
             "any scale (SDL2_image's nanosvg); it uses only paths, basic shapes, linear/radial gradients "
             "(bounding-box coordinates written as percentages, which that nanosvg needs), fill/stroke/opacity, "
             "transforms and groups: no text, filters, masks, clip paths, `<use>`, CSS or images.", "",
             "Style: one dark outline colour `#2a1b3d`, saturated flat colours with a soft highlight gradient "
             "and a white gloss, rounded shapes; background pictures use a softer outline so the interface "
             "stays on top.", "",
             "The files are written by `tools/art/make_sprites.py` (run `python3 tools/art/make_sprites.py`; "
             "change the art there, not in the SVGs). `tools/art/render_docs.sh` renders them into "
             "`build-art/sprites-*.png` for review (see `tools/CMakeLists.txt`).", ""]
    sheets = {}
    for sheet, name, w, h, purpose in REG:
        sheets.setdefault(sheet, []).append((name, w, h, purpose))
    order = ["riders", "looks", "fans", "grandpa", "big", "trophy", "shop", "particles", "ui"]
    for sheet in order + sorted(set(sheets) - set(order)):
        if sheet not in sheets:
            continue
        lines += [f"## {sheet}/ ({len(sheets[sheet])} sprites)", ""]
        note = SHEET_NOTES.get(sheet, "")
        if note:
            lines += [note.replace("{stops}", stops), ""]
        lines += ["| sprite | size (px) | purpose |", "|---|---|---|"]
        for name, w, h, purpose in sorted(sheets[sheet], key=lambda r: r[0].lower()):
            lines.append(f"| `{name}` | {w} x {h} | {purpose} |")
        lines.append("")
    lines.append(f"{len(REG)} sprites in all.")
    with open(os.path.join(ROOT, "README.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    only = set(sys.argv[1:])
    for name, fn in [("riders", riders), ("big", big), ("looks", looks_portraits), ("racelooks", race_looks), ("marker", player_marker), ("fans", fans), ("grandpa", grandpa_parts), ("ui", ui_sheet), ("shop", shop_sheet), ("particles", particles_sheet), ("trophy", trophy_sheet), ("scenes", scenes_sheet)]:
        if not only or name in only:
            fn()
    if not only:
        write_readme()
    print(f"{len(REG)} sprites written under {ROOT}")


if __name__ == "__main__":
    main()
