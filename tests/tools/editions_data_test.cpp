// The generated install's editions: the HD pack holds every picture of the
// base pack at twice its size, painted again rather than enlarged, and the fan editions bring songs
// and a voice of their own, none of them a copy of a base file.
#include "audio/voices.h"
#include "platform/ascii.h"
#include "resources/pac.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include "resources/image_decode.h"
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using TestSupport::readFile;

const std::string kRoot = KORVANTH_GAMEDATA;

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // RGBA
    const uint8_t* at(int x, int y) const { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

bool decode(const std::vector<uint8_t>& bytes, Image& out) {
    return ImageDecode::rgba(bytes.data(), bytes.size(), out.px, out.w, out.h);
}

bool isPicture(const std::string& name) {
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    return ext == ".tga" || ext == ".jpg" || ext == ".png";
}

// Every picture of the base pack, in name order.
std::vector<std::string> basePictures(const Pac& base) {
    std::vector<std::string> names;
    for (const auto& [name, entry] : base.entries)
        if (isPicture(name)) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
    ma /= double(a.size());
    mb /= double(b.size());
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : (aa == bb ? 1 : 0);
}

TEST(EditionsData, TheHdPackPaintsEveryBasePictureAgainAtTwiceItsSize) {
    Pac base, hd;
    ASSERT_TRUE(base.open(kRoot + "/data/korvanth.pac"));
    ASSERT_TRUE(hd.open(kRoot + "/data/korvanth-hd.pac"));
    const std::vector<std::string> names = basePictures(base);
    // What is on the play field all the time and the rarer screens are among them.
    for (const char* name :
         {"explo.tga", "expl_small.tga", "weapons_big.tga", "figterfire2.tga", "shield_new.tga",
          "abcd_4.tga", "endfont.tga", "planeter.tga", "secretscreen_new.tga", "secret_01.jpg",
          "ending_0.jpg", "splashscreen.jpg", "insect.tga"})
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), name)) << name;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Image b, h;
        ASSERT_TRUE(hd.contains(name));
        ASSERT_TRUE(decode(base.read(name), b));
        ASSERT_TRUE(decode(hd.read(name), h));
        EXPECT_EQ(h.w, 2 * b.w);
        EXPECT_EQ(h.h, 2 * b.h);
        if (h.w != 2 * b.w || h.h != 2 * b.h) continue;
        // The same picture: taken down to half the base size, the HD picture
        // and the base picture follow each other closely in light and
        // coverage (finer than that, small text is drawn bolder where there
        // are the pixels for it); and a sharper one: where the picture has
        // detail, its 2 x 2 blocks are not flat, as an enlargement's would be.
        std::vector<double> fromHd, fromBase;
        for (int y = 0; y + 1 < b.h; y += 2)
            for (int x = 0; x + 1 < b.w; x += 2) {
                double light[2] = {0, 0}, cover[2] = {0, 0};
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i) {
                        const uint8_t* q = h.at(2 * x + i, 2 * y + j);
                        light[0] += (q[0] + q[1] + q[2]) * q[3] / 255.0;
                        cover[0] += q[3];
                        if (i < 2 && j < 2) {
                            const uint8_t* p = b.at(x + i, y + j);
                            light[1] += 4 * (p[0] + p[1] + p[2]) * p[3] / 255.0;
                            cover[1] += 4 * p[3];
                        }
                    }
                fromHd.push_back(light[0]);
                fromHd.push_back(cover[0]);
                fromBase.push_back(light[1]);
                fromBase.push_back(cover[1]);
            }
        EXPECT_GT(correlation(fromHd, fromBase), 0.75);
        long uneven = 0, drawn = 0;
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x) {
                int lo = 765, hi = 0, cover = 0;
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i) {
                        const uint8_t* q = h.at(2 * x + i, 2 * y + j);
                        const int lit = (q[0] + q[1] + q[2]) * q[3] / 255;
                        lo = std::min(lo, lit);
                        hi = std::max(hi, lit);
                        cover += q[3];
                    }
                if (b.at(x, y)[3] > 0 || cover > 0) ++drawn;
                if (hi - lo > 6) ++uneven;
            }
        // (A shadow is a blur at any size.)
        if (name.find("shadow") == std::string::npos) {
            EXPECT_GT(uneven, drawn / 200) << uneven << " uneven blocks of " << drawn;
        }
    }
}

// Every regular file below a folder, by its path relative to it.
std::map<std::string, std::vector<uint8_t>> filesBelow(const std::string& folder) {
    std::map<std::string, std::vector<uint8_t>> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file())
            out[std::filesystem::relative(e.path(), folder).string()] = readFile(e.path().string());
    return out;
}

bool modulePlays(const std::vector<uint8_t>& bytes) {
    xmp_context ctx = xmp_create_context();
    const bool ok = xmp_load_module_from_memory(ctx, bytes.data(), long(bytes.size())) == 0;
    if (ok) xmp_release_module(ctx);
    xmp_free_context(ctx);
    return ok;
}

TEST(EditionsData, FanEditionsHaveSongsAndAVoiceOfTheirOwn) {
    // Every music and voice file of the base install and of both editions.
    std::map<std::string, std::string> seen;  // bytes -> where
    auto note = [&](const std::string& where, const std::vector<uint8_t>& bytes) {
        seen.emplace(std::string(bytes.begin(), bytes.end()), where);
    };
    for (const char* folder : {"/data/music", "/data/samples/voices"})
        for (const auto& [path, bytes] : filesBelow(kRoot + folder))
            note(std::string(folder) + "/" + path, bytes);
    for (const char* edition : {"ostrelle", "quessa"}) {
        SCOPED_TRACE(edition);
        const std::string data = kRoot + "/" + edition + "/data";
        const auto music = filesBelow(data + "/music");
        const auto voices = filesBelow(data + "/samples/voices");
        for (const char* song : {"title.mus", "title.mp3", "korvanth.mus", "korvanth.mp3"})
            EXPECT_TRUE(music.count(song)) << song;
        for (const char* song : {"title.mus", "korvanth.mus"})
            if (music.count(song)) {
                EXPECT_TRUE(modulePlays(music.at(song))) << song;
            }
        // Every name the game asks a voice pack for, as the pack's files are named.
        for (const char* name : Voices::kNames)
            EXPECT_TRUE(voices.count("3/" + Ascii::lower(name) + ".wav")) << name;
        EXPECT_TRUE(voices.count("3/kv.id"));
        for (const auto* files : {&music, &voices})
            for (const auto& [path, bytes] : *files) {
                EXPECT_FALSE(bytes.empty()) << path;
                const auto copy = seen.find(std::string(bytes.begin(), bytes.end()));
                if (copy != seen.end()) ADD_FAILURE() << path << " is a copy of " << copy->second;
            }
        for (const auto* files : {&music, &voices})
            for (const auto& [path, bytes] : *files) note(std::string(edition) + "/" + path, bytes);
    }
}

// What libxmp reads of a module: every channel's sounding pitch on every
// row in play order (-1 where it is silent), the rows of its longest
// pattern, and its sample data.
struct ModuleNotes {
    std::vector<std::vector<int>> channels;
    int patternRows = 0;
    std::vector<std::string> samples;
};

ModuleNotes moduleNotes(const std::vector<uint8_t>& bytes) {
    ModuleNotes out;
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module_from_memory(ctx, bytes.data(), long(bytes.size())) == 0) {
        xmp_module_info mi;
        xmp_get_module_info(ctx, &mi);
        const xmp_module* m = mi.mod;
        out.channels.resize(size_t(m->chn));
        for (int c = 0; c < m->chn; ++c) {
            int pitch = -1;
            for (int o = 0; o < m->len; ++o) {
                const xmp_pattern* p = m->xxp[m->xxo[o]];
                out.patternRows = std::max(out.patternRows, p->rows);
                const xmp_track* t = m->xxt[p->index[c]];
                for (int r = 0; r < p->rows; ++r) {
                    const int n = t->event[r].note;
                    if (n == XMP_KEY_OFF || n == XMP_KEY_CUT)
                        pitch = -1;
                    else if (n > 0 && n <= 128)
                        pitch = n - 1;
                    // A struck note is marked by an offset of 1000 so that it
                    // can be told from a held one.
                    out.channels[size_t(c)].push_back(n > 0 && n <= 128 ? pitch + 1000 : pitch);
                }
            }
        }
        for (int i = 0; i < m->smp; ++i) {
            const xmp_sample& s = m->xxs[i];
            const size_t size = size_t(s.len) * (s.flg & XMP_SAMPLE_16BIT ? 2 : 1);
            out.samples.emplace_back(reinterpret_cast<const char*>(s.data), size);
        }
        xmp_release_module(ctx);
    }
    xmp_free_context(ctx);
    return out;
}

// A line carries a tune when it strikes a phrase's worth of notes in at
// least four pitch classes: drums and pedal notes match anything in some
// key, and a pad's few chords share tones with any song's.
bool isTune(const std::vector<int>& line) {
    bool used[12] = {};
    int struck = 0;
    for (int n : line)
        if (n >= 1000) used[(n - 1000) % 12] = true, ++struck;
    return struck >= 16 && std::count(std::begin(used), std::end(used), true) >= 4;
}

// The share of a's struck notes that b sounds in the same pitch class,
// with a transposed by the interval and moved by the number of rows (up to
// maxOffset either way) that match best.
double sharedLeadNotes(const std::vector<int>& a, const std::vector<int>& b, int maxOffset = 0) {
    int struck = 0;
    for (int n : a) struck += n >= 1000;
    if (struck == 0) return 0;
    int best = 0;
    for (int offset = -maxOffset; offset <= maxOffset; ++offset) {
        int same[12] = {};
        for (size_t r = 0; r < a.size(); ++r) {
            if (a[r] < 1000) continue;
            const long at = long(r) + offset;
            const int other = at >= 0 && at < long(b.size()) ? b[size_t(at)] % 1000 : -1;
            if (other >= 0) ++same[(other - (a[r] - 1000) % 12 + 120) % 12];
        }
        best = std::max(best, *std::max_element(std::begin(same), std::end(same)));
    }
    return double(best) / struck;
}

// The most that any tune of one song shares with any tune of the other, in
// either direction, under every transposition and moved by up to a pattern.
double sharedTunes(const ModuleNotes& a, const ModuleNotes& b) {
    const int offset = std::max(a.patternRows, b.patternRows);
    double best = 0;
    for (const auto& ca : a.channels)
        for (const auto& cb : b.channels)
            if (isTune(ca) && isTune(cb))
                best = std::max(
                    {best, sharedLeadNotes(ca, cb, offset), sharedLeadNotes(cb, ca, offset)});
    return best;
}

struct EditionSong {
    std::string edition, song;
    ModuleNotes notes;
};

std::vector<EditionSong> everyEditionSong() {
    std::vector<EditionSong> songs;
    for (const char* edition : {"", "ostrelle", "quessa"}) {
        const std::string folder =
            kRoot + (*edition ? "/" + std::string(edition) : std::string()) + "/data/music";
        for (const auto& [path, bytes] : filesBelow(folder))
            if (path.size() > 4 && path.substr(path.size() - 4) == ".mus")
                songs.push_back({*edition ? edition : "base", path, moduleNotes(bytes)});
    }
    return songs;
}

TEST(EditionsData, SongsOfDifferentEditionsShareFewLeadNotesInAnyKey) {
    // A copied tune meets its original on every note; songs of their own in
    // this install meet on at most three in four of a short tune's notes by the chance of
    // key, chord and row over every line, key and offset.
    const std::vector<EditionSong> songs = everyEditionSong();
    ASSERT_EQ(songs.size(), 15u);
    for (size_t i = 0; i < songs.size(); ++i) {
        const EditionSong& a = songs[i];
        ASSERT_TRUE(std::any_of(a.notes.channels.begin(), a.notes.channels.end(), isTune))
            << a.edition << "/" << a.song;
        for (size_t j = i + 1; j < songs.size(); ++j) {
            const EditionSong& b = songs[j];
            if (a.edition == b.edition) continue;
            EXPECT_LT(sharedTunes(a.notes, b.notes), 0.8)
                << a.edition << "/" << a.song << " and " << b.edition << "/" << b.song;
        }
    }
}

TEST(EditionsData, FanEditionsPlayInstrumentsOfTheirOwn) {
    const std::vector<EditionSong> songs = everyEditionSong();
    std::map<std::string, std::string> seen;  // sample data -> edition
    for (const EditionSong& s : songs)
        for (const std::string& data : s.notes.samples) {
            EXPECT_FALSE(data.empty()) << s.edition << "/" << s.song;
            const auto other = seen.emplace(data, s.edition).first;
            EXPECT_EQ(other->second, s.edition)
                << s.edition << "/" << s.song << " plays a sample of " << other->second;
        }
}

TEST(EditionsData, SharedLeadNotesAreFoundInAnyKey) {
    // A line against itself, an octave and a fifth up, and against a line
    // that holds where the other strikes.
    const std::vector<int> line = {1060, 60, 1064, 1067, -1, 1072, 72, 1071};
    std::vector<int> fifth, octave;
    for (int n : line) fifth.push_back(n < 0 ? n : n + 7);
    for (int n : line) octave.push_back(n < 0 ? n : n + 12);
    const std::vector<int> held = {1060, 60, 60, 60, 60, 60, 60, 60};
    const std::vector<int> silent(8, -1);
    struct Case {
        const std::vector<int>& a;
        const std::vector<int>& b;
        double shared;
    };
    const Case cases[] = {
        {line, line, 1.0}, {line, fifth, 1.0},  {fifth, line, 1.0},  {line, octave, 1.0},
        {line, held, 0.4}, {line, silent, 0.0}, {silent, line, 0.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(sharedLeadNotes(c.a, c.b), c.shared);
}

TEST(EditionsData, SharedTunesAreFoundOnAnyChannelAndRow) {
    // A tune on the first channel from its second bar over a drum; copies
    // of it in other keys, put on the second channel and a bar earlier.
    const int kTune[8] = {60, 64, 67, 65, 62, 71, 69, 72};
    auto tune = [&](int shift, int delay) {
        std::vector<int> line(size_t(delay), -1);
        for (int i = 0; i < 64; ++i) line.push_back(i % 2 ? -1 : kTune[(i / 2) % 8] + shift + 1000);
        line.resize(96, -1);
        return line;
    };
    const std::vector<int> drum = [] {
        std::vector<int> line(96, -1);
        for (size_t r = 0; r < line.size(); r += 4) line[r] = 1036;
        return line;
    }();
    std::vector<int> other(96, -1);  // a line of its own: a rising scale
    const int kScale[7] = {0, 2, 4, 5, 7, 9, 11};
    for (int r = 0; r < 96; r += 2)
        other[size_t(r)] = 1048 + kScale[(r / 2) % 7] + 12 * (r / 14 % 2);
    const ModuleNotes song{{tune(0, 16), drum}, 16, {}};
    struct Case {
        const char* name;
        ModuleNotes b;
        double least, most;
    };
    const Case cases[] = {
        {"the same song", song, 1.0, 1.0},
        {"a fourth up on another channel", {{drum, tune(5, 16)}, 16, {}}, 1.0, 1.0},
        {"a bar earlier on another channel", {{drum, tune(5, 0)}, 16, {}}, 1.0, 1.0},
        {"a tone up and a bar earlier", {{tune(2, 0), drum}, 16, {}}, 1.0, 1.0},
        {"a tune of its own over the same drum", {{other, drum}, 16, {}}, 0.0, 0.5},
    };
    for (const Case& c : cases) {
        const double shared = sharedTunes(song, c.b);
        EXPECT_GE(shared, c.least) << c.name;
        EXPECT_LE(shared, c.most) << c.name;
    }
}

// The solid pixels (alpha 128 or more) of a picture: its outline.
std::vector<bool> solid(const Image& img) {
    std::vector<bool> out(size_t(img.w) * size_t(img.h));
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            out[size_t(y) * size_t(img.w) + size_t(x)] = img.at(x, y)[3] >= 128;
    return out;
}

// The rim of an outline: its solid pixels beside an empty one. A picture
// recoloured, or one creature painted for another, keeps its rim where it
// was; a shape of its own has it elsewhere.
std::vector<bool> rim(const std::vector<bool>& s, int w) {
    const int h = int(s.size()) / w;
    std::vector<bool> out(s.size());
    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && s[size_t(y) * size_t(w) + size_t(x)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[size_t(y) * size_t(w) + size_t(x)] =
                at(x, y) && !(at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1));
    return out;
}

// How much of two rims lies on the same pixels, of all their pixels.
double overlap(const std::vector<bool>& a, const std::vector<bool>& b, int w) {
    const std::vector<bool> ra = rim(a, w), rb = rim(b, w);
    long both = 0, either = 0;
    for (size_t i = 0; i < ra.size(); ++i) {
        both += ra[i] && rb[i];
        either += ra[i] || rb[i];
    }
    return either ? double(both) / double(either) : 1;
}

std::vector<double> lightOf(const Image& img) {
    std::vector<double> out;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const uint8_t* p = img.at(x, y);
            out.push_back(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]);
        }
    return out;
}

// An alien sheet without its shots' cells, which every creature may share.
std::vector<bool> creatureCells(const Image& img) {
    std::vector<bool> s = solid(img);
    for (int y = 0; y < 64; ++y)
        for (int x = 448; x < 512; ++x) s[size_t(y) * size_t(img.w) + size_t(x)] = false;
    return s;
}

// The outline of an alien sheet's shot cells alone (64 x 64).
std::vector<bool> shotCells(const Image& img) {
    const std::vector<bool> s = solid(img);
    std::vector<bool> out;
    for (int y = 0; y < 64; ++y)
        for (int x = 448; x < 512; ++x) out.push_back(s[size_t(y) * size_t(img.w) + size_t(x)]);
    return out;
}

TEST(EditionsData, FanEditionsDrawTheirPicturesInShapesOfTheirOwn) {
    // Shapes of their own share a few rim pixels where they happen to cross
    // (under a fifth); a copy, recoloured or not, shares them all.
    const double kSameRim = 0.3;
    Pac base;
    ASSERT_TRUE(base.open(kRoot + "/data/korvanth.pac"));
    auto load = [](const Pac& pac, const std::string& name, Image& img) {
        return pac.contains(name) && decode(pac.read(name), img);
    };
    const char* kDesigns[] = {"insect", "saucer", "squid",  "crab",
                              "manta",  "eye",    "scarab", "jelly"};
    std::vector<bool> fanSheets[2][8];
    for (int edition = 0; edition < 2; ++edition) {
        const char* folder = edition == 0 ? "ostrelle" : "quessa";
        SCOPED_TRACE(folder);
        Pac fan;
        ASSERT_TRUE(fan.open(kRoot + "/" + folder + "/data/korvanth.pac"));
        // Pictures with a transparent surround: outlines of their own, at the base size.
        for (const char* name :
             {"fighter1.tga", "fighter2.tga", "newlogo3.tga", "korvanth_logo_bird.tga",
              "korvanth_logo_sword.tga", "korvanth_logo_fighter.tga"}) {
            SCOPED_TRACE(name);
            Image b, f;
            ASSERT_TRUE(load(base, name, b));
            ASSERT_TRUE(load(fan, name, f));
            ASSERT_EQ(f.w, b.w);
            ASSERT_EQ(f.h, b.h);
            EXPECT_LT(overlap(solid(f), solid(b), f.w), kSameRim);
        }
        // The ships' hit masks are the fan ships' own outlines.
        for (const char* stem : {"fighter1", "fighter2"}) {
            Image f;
            ASSERT_TRUE(load(fan, std::string(stem) + ".tga", f));
            const std::vector<uint8_t> mask = fan.read(std::string(stem) + ".hma");
            const std::vector<bool> s = solid(f);
            ASSERT_EQ(mask.size(), s.size()) << stem;
            EXPECT_TRUE(std::equal(s.begin(), s.end(), mask.begin(), [](bool a, uint8_t m) {
                return a == (m != 0);
            })) << stem;
        }
        // The opaque backdrops and side panels: another picture, not the base one tinted.
        for (const char* name :
             {"border_easy.jpg", "border.jpg", "border_hard.jpg", "border_ace.jpg", "stars1.jpg",
              "stars2.jpg", "stars3.jpg", "stars4.jpg", "stars5.jpg"}) {
            SCOPED_TRACE(name);
            Image b, f;
            ASSERT_TRUE(load(base, name, b));
            ASSERT_TRUE(load(fan, name, f));
            ASSERT_EQ(f.w, b.w);
            ASSERT_EQ(f.h, b.h);
            EXPECT_LT(std::fabs(correlation(lightOf(f), lightOf(b))), 0.5);
        }
        // Every alien sheet in the base layout, its creature unlike every base
        // creature (so no base design merely recoloured or swapped for another).
        for (int d = 0; d < 8; ++d)
            for (const char* plating : {"", "_armour", "_heavy"}) {
                const std::string stem = std::string(kDesigns[d]) + plating;
                SCOPED_TRACE(stem);
                Image f;
                ASSERT_TRUE(load(fan, stem + ".tga", f));
                ASSERT_EQ(f.w, 576);
                ASSERT_EQ(f.h, 96);
                EXPECT_EQ(fan.read(stem + ".hma").size(), size_t(576 * 96));
                EXPECT_TRUE(fan.contains(stem + "_mask.tga"));
                const std::vector<bool> s = creatureCells(f);
                for (const char* other : kDesigns) {
                    Image b;
                    ASSERT_TRUE(load(base, std::string(other) + plating + ".tga", b));
                    EXPECT_LT(overlap(s, creatureCells(b), 576), kSameRim) << other;
                }
                if (*plating == 0) fanSheets[edition][d] = s;
            }
    }
    // Nor do the two editions share their creatures.
    for (int d = 0; d < 8; ++d)
        for (int e = 0; e < 8; ++e)
            EXPECT_LT(overlap(fanSheets[0][d], fanSheets[1][e], 576), kSameRim)
                << kDesigns[d] << " " << kDesigns[e];
}

TEST(EditionsData, OstrelCutsItsBossesAndCraftFromCrystalOfItsOwn) {
    const double kSameRim = 0.3;
    Pac base, ostrel;
    ASSERT_TRUE(base.open(kRoot + "/data/korvanth.pac"));
    ASSERT_TRUE(ostrel.open(kRoot + "/ostrelle/data/korvanth.pac"));
    struct Picture {
        std::string name, whiteMask;
        bool hitMask;
    };
    std::vector<Picture> pictures = {{"mothership2.png", "mothership2_mask.png", false},
                                     {"moneyship.tga", "moneyship_mask.tga", true},
                                     {"moneysucker2.tga", "moneysucker2_mask.tga", true},
                                     {"guard.tga", "guardmask.tga", true},
                                     {"weapons_big.tga", "", true},
                                     {"bonuses.tga", "", true},
                                     {"rocket.tga", "", true},
                                     {"beam.tga", "", false},
                                     {"diamant.tga", "", true},
                                     {"diamantbig.tga", "", true},
                                     {"marks.tga", "", true}};
    for (const char* boss : {"hive", "mothership", "kraken", "fortress"})
        for (int f = 1; f <= 4; ++f) {
            const std::string stem = std::string("boss_") + boss + "_" + std::to_string(f);
            pictures.push_back({stem + ".tga", stem + "_mask.tga", true});
        }
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        Image b, o, white;
        ASSERT_TRUE(ostrel.contains(p.name));
        ASSERT_TRUE(decode(base.read(p.name), b));
        ASSERT_TRUE(decode(ostrel.read(p.name), o));
        ASSERT_EQ(o.w, b.w);
        ASSERT_EQ(o.h, b.h);
        EXPECT_LT(overlap(solid(o), solid(b), o.w), kSameRim);
        // The hit flash and the hit mask follow the new shape.
        if (!p.whiteMask.empty()) {
            ASSERT_TRUE(ostrel.contains(p.whiteMask));
            ASSERT_TRUE(decode(ostrel.read(p.whiteMask), white));
            EXPECT_EQ(solid(white), solid(o));
        }
        const std::string hma = p.name.substr(0, p.name.rfind('.')) + ".hma";
        EXPECT_EQ(ostrel.contains(hma), p.hitMask);
        if (!p.hitMask) continue;
        const std::vector<uint8_t> mask = ostrel.read(hma);
        const std::vector<bool> s = solid(o);
        ASSERT_EQ(mask.size(), s.size());
        EXPECT_TRUE(std::equal(s.begin(), s.end(), mask.begin(),
                               [](bool a, uint8_t m) { return a == (m != 0); }));
    }
    // The aliens' aimed and plain shots, with their blink frames.
    for (const char* design :
         {"insect", "saucer", "squid", "crab", "manta", "eye", "scarab", "jelly"}) {
        SCOPED_TRACE(design);
        Image b, o;
        ASSERT_TRUE(decode(base.read(std::string(design) + ".tga"), b));
        ASSERT_TRUE(decode(ostrel.read(std::string(design) + ".tga"), o));
        EXPECT_LT(overlap(shotCells(o), shotCells(b), 64), kSameRim);
        const std::vector<uint8_t> mask = ostrel.read(std::string(design) + ".hma");
        ASSERT_EQ(mask.size(), size_t(o.w) * size_t(o.h));
        const std::vector<bool> s = solid(o);
        EXPECT_TRUE(std::equal(s.begin(), s.end(), mask.begin(),
                               [](bool a, uint8_t m) { return a == (m != 0); }));
    }
}

}  // namespace
