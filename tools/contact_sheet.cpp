// contact_sheet: rasterises the game's SVG sprites the way the game does (SDL2_image's
// nanosvg) and lays them out in a labelled grid, so the art can be reviewed at actual size
// (or any scale) in one picture.
//
//   contact_sheet [options] OUTPUT.png PATH...        one sheet from SVG files / folders
//   contact_sheet [options] --per-sheet OUTDIR ROOT   OUTDIR/sprites-<sheet>.png for every
//                                                     sub-folder of ROOT (a sprite sheet)
// Options:
//   --scale S      rasterise every sprite at S times its size (default 1)
//   --max-cell PX  sprites whose scaled width or height exceeds PX are shrunk to fit
//                  (default 400; the label then says so)
//   --width PX     width of the sheet (default 1600)
//   --bg checker|dark|light|green|#rrggbb   background behind the sprites (default checker)
//   --font FILE    label font (default DejaVuSans)
//   --suffix TEXT  appended to the file names made by --per-sheet (e.g. "-2x")
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The sheet width is a minimum, since makeSheet widens the sheet for a cell that would not fit.
// The scale gives way to the cell limit for large sprites.
struct Options {
    double scale = 1.0;
    int maxCell = 400;
    int sheetWidth = 1600;
    std::string bg = "checker";
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string suffix;
};

// Filled in two steps: makeSheet sets the texts, picture and size first, and the position once all
// sizes are known. Copies share the picture pointer, so there is no destructor; the picture is
// freed by hand after it has been drawn.
struct Cell {
    std::string label;
    std::string info;
    SDL_Surface* picture = nullptr; // owned
    int x = 0, y = 0, w = 0, h = 0; // cell rectangle on the sheet
};

// Space around a picture, between cells and at the edge of the sheet.
constexpr int kPad = 10;
// Room for two lines of text under the picture, the second 15 pixels below the first.
constexpr int kLabelH = 30;

void usage()
{
    std::fprintf(stderr,
                 "usage: contact_sheet [--scale S] [--max-cell PX] [--width PX] [--bg KIND] "
                 "[--font FILE] OUTPUT.png PATH...\n"
                 "       contact_sheet [options] --per-sheet OUTDIR ROOT\n");
}

// Folders are searched with all their sub-folders for names ending in .svg, while a file named
// directly is taken whatever its ending. A path that does not exist is reported and left out.
std::vector<fs::path> collectSvgs(const std::vector<std::string>& paths)
{
    std::vector<fs::path> out;
    for (const auto& p : paths) {
        if (fs::is_directory(p)) {
            for (const auto& e : fs::recursive_directory_iterator(p))
                if (e.is_regular_file() && e.path().extension() == ".svg")
                    out.push_back(e.path());
        } else if (fs::is_regular_file(p)) {
            out.push_back(p);
        } else {
            std::fprintf(stderr, "contact_sheet: no such file or folder: %s\n", p.c_str());
        }
    }
    // Directory iteration has no fixed order; sorting gives the same sheet on each run.
    std::sort(out.begin(), out.end());
    return out;
}

// Loads an SVG at its natural size (width/height attributes) to learn that size, then again
// at the wanted size so that the vector art is rasterised sharply, not resampled.
SDL_Surface* loadSprite(const fs::path& file, const Options& opt, int& naturalW, int& naturalH,
                        bool& shrunk)
{
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw)
        return nullptr;
    // The 1 hands the stream over, so SDL_image closes it even when loading fails.
    SDL_Surface* natural = IMG_Load_RW(rw, 1);
    if (!natural)
        return nullptr;
    naturalW = natural->w;
    naturalH = natural->h;
    SDL_FreeSurface(natural);

    double s = opt.scale;
    const double big = std::max(naturalW, naturalH) * s;
    // The longer side decides. A 600 x 300 sprite at scale 1 with a limit of 400 gets the factor
    // 400 / 600 and becomes 400 x 200.
    shrunk = big > opt.maxCell;
    if (shrunk)
        s = static_cast<double>(opt.maxCell) / std::max(naturalW, naturalH);
    // At least one pixel each way: a 2000 x 1 line shrunk to 400 would otherwise round to a height
    // of 0.
    const int w = std::max(1, static_cast<int>(std::lround(naturalW * s)));
    const int h = std::max(1, static_cast<int>(std::lround(naturalH * s)));
    // Opened again because the first load has used up and closed the stream. The sized loader does
    // not close its stream, so that is done here.
    rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw)
        return nullptr;
    SDL_Surface* sized = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!sized)
        return nullptr;
    // Brings every picture to one pixel format with alpha. A failed conversion returns null, which
    // the caller treats like a file that cannot be loaded.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(sized, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(sized);
    return rgba;
}

// Tries a # colour of exactly seven characters, then the named colours; any other word gives the
// checker pattern.
void fillBackground(SDL_Surface* s, const SDL_Rect& r, const std::string& bg)
{
    if (bg.size() == 7 && bg[0] == '#') {
        // The casts keep the lowest byte of each shifted value: #6080a0 gives 60, then 6080 cut to
        // 80, then a0, all in hex.
        const unsigned long v = std::stoul(bg.substr(1), nullptr, 16);
        SDL_Rect rr = r;
        SDL_FillRect(s, &rr,
                     SDL_MapRGB(s->format, static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8),
                                static_cast<Uint8>(v)));
        return;
    }
    if (bg == "dark" || bg == "light" || bg == "green") {
        const Uint32 c = bg == "dark"    ? SDL_MapRGB(s->format, 40, 44, 60)
                         : bg == "green" ? SDL_MapRGB(s->format, 96, 160, 84)
                                         : SDL_MapRGB(s->format, 236, 236, 240);
        SDL_Rect rr = r;
        SDL_FillRect(s, &rr, c);
        return;
    }
    const Uint32 a = SDL_MapRGB(s->format, 150, 156, 168);
    const Uint32 b = SDL_MapRGB(s->format, 124, 130, 142);
    constexpr int sq = 8;
    // Squares are counted from the corner of the rectangle, so the pattern starts alike in each
    // cell. Those at the right and bottom edge are cut: a width of 20 takes 8, 8 and 4.
    for (int y = r.y; y < r.y + r.h; y += sq)
        for (int x = r.x; x < r.x + r.w; x += sq) {
            SDL_Rect q{x, y, std::min(sq, r.x + r.w - x), std::min(sq, r.y + r.h - y)};
            SDL_FillRect(s, &q, (((x - r.x) / sq + (y - r.y) / sq) % 2) ? a : b);
        }
}

void drawText(SDL_Surface* dst, TTF_Font* font, const std::string& text, int cx, int y,
              SDL_Color color)
{
    if (text.empty())
        return;
    SDL_Surface* t = TTF_RenderUTF8_Blended(font, text.c_str(), color);
    if (!t)
        return;
    // cx is the middle of the text and y its top: a text 30 wide at 100 starts at 85.
    SDL_Rect r{cx - t->w / 2, y, t->w, t->h};
    SDL_BlitSurface(t, nullptr, dst, &r);
    SDL_FreeSurface(t);
}

int textWidth(TTF_Font* font, const std::string& text)
{
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

// Loads and measures all sprites, places them, then draws and saves. A file that cannot be loaded
// is reported and skipped without making the result false; having no sprite at all, or failing to
// create or write the sheet, does.
bool makeSheet(const std::vector<fs::path>& files, const fs::path& output, const Options& opt,
               TTF_Font* font, TTF_Font* small)
{
    std::vector<Cell> cells;
    for (const auto& f : files) {
        int nw = 0, nh = 0;
        bool shrunk = false;
        SDL_Surface* pic = loadSprite(f, opt, nw, nh, shrunk);
        if (!pic) {
            std::fprintf(stderr, "contact_sheet: cannot load %s: %s\n", f.c_str(), IMG_GetError());
            continue;
        }
        Cell c;
        c.label = f.stem().string();
        c.info = std::to_string(nw) + "x" + std::to_string(nh);
        // A shrunk sprite shows its real size, because the requested scale was not used for it.
        // Otherwise the scale is cut to three characters, so 1.500000 reads 1.5.
        if (shrunk)
            c.info += " (shown " + std::to_string(pic->w) + "x" + std::to_string(pic->h) + ")";
        else if (opt.scale != 1.0)
            c.info += " @" + std::to_string(opt.scale).substr(0, 3) + "x";
        c.picture = pic;
        // The widest of picture, name and size text decides, so a long name under a small icon
        // does not run into the next cell: 16 pixels over a 90 pixel name make a cell of 110.
        c.w = std::max({pic->w, textWidth(font, c.label), textWidth(small, c.info)}) + 2 * kPad;
        c.h = pic->h + kLabelH + 2 * kPad;
        cells.push_back(c);
    }
    if (cells.empty())
        return false;

    // Shelf packing: left to right, a new row when the next cell does not fit.
    int x = kPad, y = kPad, rowH = 0, sheetW = opt.sheetWidth;
    // Makes sure that the widest cell fits a row of its own, margins included.
    for (auto& c : cells)
        sheetW = std::max(sheetW, c.w + 2 * kPad);
    for (auto& c : cells) {
        // A row cannot break before its first cell. With a width of 1600 and cells of 500, the
        // cells start at 10, 520 and 1030; a fourth at 1540 would pass 1590 and goes to a new row,
        // below the tallest cell of this one.
        if (x + c.w > sheetW - kPad && x > kPad) {
            x = kPad;
            y += rowH + kPad;
            rowH = 0;
        }
        c.x = x;
        c.y = y;
        x += c.w + kPad;
        rowH = std::max(rowH, c.h);
    }
    const int sheetH = y + rowH + kPad;

    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, sheetW, sheetH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet)
        return false;
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 250, 250, 252));
    const SDL_Color ink{30, 30, 40, 255};
    const SDL_Color grey{110, 110, 120, 255};
    for (auto& c : cells) {
        // Covers the picture and its padding but not the label strip, so the dark text stays on
        // the light sheet whatever background is chosen.
        SDL_Rect bgRect{c.x, c.y, c.w, c.picture->h + 2 * kPad};
        fillBackground(sheet, bgRect, opt.bg);
        SDL_Rect dst{c.x + (c.w - c.picture->w) / 2, c.y + kPad, c.picture->w, c.picture->h};
        // With blending, the transparent parts of a sprite let the background show through.
        SDL_SetSurfaceBlendMode(c.picture, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(c.picture, nullptr, sheet, &dst);
        const int ty = c.y + c.picture->h + 2 * kPad + 1;
        drawText(sheet, font, c.label, c.x + c.w / 2, ty, ink);
        drawText(sheet, small, c.info, c.x + c.w / 2, ty + 15, grey);
        SDL_FreeSurface(c.picture);
        c.picture = nullptr;
    }
    const bool ok = IMG_SavePNG(sheet, output.c_str()) == 0;
    if (!ok)
        std::fprintf(stderr, "contact_sheet: cannot write %s: %s\n", output.c_str(),
                     IMG_GetError());
    else
        std::printf("%s: %zu sprites, %dx%d\n", output.c_str(), cells.size(), sheetW, sheetH);
    SDL_FreeSurface(sheet);
    return ok;
}

} // namespace

// Returns 0 on success, 1 when fonts or a sheet fail, and 2 for wrong arguments.
int main(int argc, char** argv)
{
    Options opt;
    std::vector<std::string> args;
    std::string perSheetOut;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the value after an option and moves the loop's own index past it, so the value is
        // not read as an argument again. A missing value ends the program.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--scale")
            opt.scale = std::stod(next());
        else if (a == "--max-cell")
            opt.maxCell = std::stoi(next());
        else if (a == "--width")
            opt.sheetWidth = std::stoi(next());
        else if (a == "--bg")
            opt.bg = next();
        else if (a == "--font")
            opt.font = next();
        else if (a == "--suffix")
            opt.suffix = next();
        else if (a == "--per-sheet")
            perSheetOut = next();
        else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else
            args.push_back(a);
    }
    // One sheet needs the output file and at least one path; with --per-sheet the root folder is
    // the single argument allowed.
    if ((perSheetOut.empty() && args.size() < 2) || (!perSheetOut.empty() && args.size() != 1)) {
        usage();
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "contact_sheet: TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    // The same font file is opened twice, since each handle has one size: 13 for names, 11 for the
    // size line.
    TTF_Font* font = TTF_OpenFont(opt.font.c_str(), 13);
    TTF_Font* small = TTF_OpenFont(opt.font.c_str(), 11);
    if (!font || !small) {
        std::fprintf(stderr, "contact_sheet: cannot open font %s: %s\n", opt.font.c_str(),
                     TTF_GetError());
        return 1;
    }
    bool ok = true;
    if (perSheetOut.empty()) {
        std::vector<std::string> paths(args.begin() + 1, args.end());
        ok = makeSheet(collectSvgs(paths), args[0], opt, font, small);
    } else {
        // Only folders directly under the root become sheets. SVGs in deeper folders join the
        // sheet of the folder above them, and files lying in the root itself are left out.
        std::vector<fs::path> sheets;
        for (const auto& e : fs::directory_iterator(args[0]))
            if (e.is_directory())
                sheets.push_back(e.path());
        std::sort(sheets.begin(), sheets.end());
        fs::create_directories(perSheetOut);
        for (const auto& s : sheets) {
            const fs::path out =
                fs::path(perSheetOut) / ("sprites-" + s.filename().string() + opt.suffix + ".png");
            // makeSheet stands before the && so that it runs even after an earlier sheet failed.
            // One failure, such as a folder without any usable SVG, is enough for exit code 1.
            ok = makeSheet(collectSvgs({s.string()}), out, opt, font, small) && ok;
        }
    }
    // Fonts have to be closed before TTF_Quit shuts the library down.
    TTF_CloseFont(small);
    TTF_CloseFont(font);
    TTF_Quit();
    return ok ? 0 : 1;
}
