#include "dbbuild/synthetic.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "common/locale_text.h"
#include "database/name_normalize.h"
#include "platform/codec.h"

namespace zelkova::build {
namespace {

// splitmix64: small, fast, and the same on every platform and library.
class CRandom {
 public:
  // The state is the seed itself, so equal seeds replay the same sequence; zero is as good a seed
  // as another.
  explicit CRandom(uint64_t seed) : m_state(seed) {}
  // The state moves on by a fixed odd step, and the shifts and multiplications only mix the copy
  // that is returned.
  uint64_t Next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in 0 .. n-1 (n > 0).
  uint32_t Below(uint32_t n) { return uint32_t(((Next() >> 32) * uint64_t(n)) >> 32); }
  // Both ends are included and lo must not exceed hi: Between(2, 4) is 2 + Below(3), so 2, 3 or 4.
  uint32_t Between(uint32_t lo, uint32_t hi) { return lo + Below(hi - lo + 1); }
  // Scaled to thousandths, so 12 succeeds for draws 0 to 119 out of 1000. A draw is spent even
  // when p is 0 or 100.
  bool Percent(uint32_t p) { return Below(1000) < p * 10; }
  bool PerMille(uint32_t p) { return Below(1000) < p; }
  // The vector must not be empty, as index 0 would still be read. The result refers into the
  // vector and lasts only as long as the element does.
  template <class T>
  const T& Pick(const std::vector<T>& v) { return v[Below(uint32_t(v.size()))]; }

 private:
  uint64_t m_state;
};

// Words that names are made of (UTF-8 here, turned into stored Shift-JIS
// forms once at start).
const char* const kKanaWords[] = {
    "ディープ", "インパクト", "キング", "カメハメハ", "ゴールド", "シップ", "サイレンス", "スズカ",
    "オルフェーヴル", "ロード", "カナロア", "ダイワ", "メジャー", "スペシャル", "ウィーク", "マンハッタン",
    "カフェ", "アグネス", "タキオン", "エアー", "グルーヴ", "トウカイ", "テイオー", "シンボリ",
    "ルドルフ", "ナリタ", "ブライアン", "メジロ", "マックイーン", "オグリ", "キャップ", "ミホノ",
    "ブルボン", "ライス", "シャワー", "サクラ", "ローレル", "ビワ", "ハヤヒデ", "マヤノ", "トップガン",
    "エル", "コンドル", "パサー", "グラス", "ワンダー", "ジャングル", "ポケット", "ネオ", "ユニヴァース",
    "ハーツ", "クライ", "ブエナ", "ビスタ", "ウオッカ", "ダイナ", "ガリバー", "フジ", "キセキ",
    "ホッコー", "タルマエ", "キタサン", "ブラック", "サトノ", "ダイヤモンド", "ドゥラメンテ", "モーリス",
    "アーモンド", "アイ", "コントレイル", "エフフォーリア", "イクイノックス", "リバティ", "アイランド",
    "ジェンティル", "ドンナ", "ヴィクトワール", "ピサ", "ファイン", "モーション", "ミスター", "シービー",
    "カツラギ", "エース", "ニホン", "ピロウイナー", "ヤエノ", "ムテキ", "ダンス", "パートナー",
    "プリンセス", "クイーン", "スター", "レディ", "ハッピー", "ラッキー", "ライト", "ムーン", "サン",
    "ウインド", "リバー", "ヒル", "ブルー", "スカイ", "レッド", "ローズ", "ホワイト", "ナイト",
    "ジョッキー", "ギャロップ", "ヴォーグ", "パレード", "ファンタジー", "ミラクル", "ヒーロー", "ぱぴよん",
    "ぷりんす", "ちゃーむ", "ゆめ", "ひかり", "はやて", "こまち", "つばさ", "やまびこ",
};

// An entry may be longer than one character, so a count of syllables in KanaWord is not a count of
// characters.
const char* const kKanaSyllables[] = {
    "ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ", "ソ", "タ",
    "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "ヒ", "フ", "ヘ", "ホ", "マ", "ミ",
    "ム", "メ", "モ", "ヤ", "ユ", "ヨ", "ラ", "リ", "ル", "レ", "ロ", "ワ", "ガ", "ギ", "グ", "ゲ",
    "ゴ", "ザ", "ジ", "ズ", "ゼ", "ゾ", "ダ", "デ", "ド", "バ", "ビ", "ブ", "ベ", "ボ", "パ", "ピ",
    "プ", "ペ", "ポ", "シャ", "ジュ", "チョ", "ティ", "ディ", "ファ", "フィ", "ヴィ", "ウィ",
};
// Syllables that may follow another but never begin a name.
const char* const kKanaTails[] = {"ン", "ー", "ッ"};

// Copied as they stand, without the conversion the kana and kanji tables get, so entries must
// already be lower-case ASCII. A word listed twice, such as "dancer" or "sea", is drawn twice as
// often.
const char* const kEnglishWords[] = {
    "golden", "river", "star", "king", "queen", "prince", "princess", "northern", "southern", "dancer",
    "native", "dancer", "royal", "silver", "blue", "red", "white", "black", "green", "storm", "cat",
    "bird", "eagle", "hawk", "lion", "tiger", "wind", "fire", "sky", "sea", "moon", "sun", "night",
    "day", "dream", "hope", "glory", "spirit", "legend", "magic", "miracle", "secret", "shadow",
    "light", "rose", "lily", "lady", "lord", "duke", "baron", "knight", "sir", "count", "empire",
    "kingdom", "crown", "jewel", "diamond", "pearl", "ruby", "emerald", "sapphire", "gold", "bold",
    "brave", "noble", "swift", "quick", "fast", "wild", "free", "lucky", "happy", "sunny", "misty",
    "high", "deep", "grand", "great", "little", "big", "sweet", "fair", "true", "nijinsky", "sadler",
    "wells", "galileo", "frankel", "sea", "bird", "secretariat", "ribot", "hyperion", "nearco",
    "pharos", "phalaris", "blandford", "tourbillon", "teddy", "sunstar", "fairway", "bahram", "mumtaz",
    "mahal", "nasrullah", "bold", "ruler", "raise", "native", "halo", "danzig", "mister", "prospector",
    "seattle", "slew", "roberto", "lyphard", "riverman", "blushing", "groom", "kris", "shirley",
    "heights", "caerleon", "sharpen", "up", "machiavellian", "dubai", "millennium", "invasor",
    "zenyatta", "arrogate", "justify", "american", "pharoah", "winx", "enable", "treve", "zarkava",
    "dalakhani", "montjeu", "sinndar", "dylan", "thomas", "music", "dance", "song", "poem", "tale",
    "road", "way", "path", "gate", "bridge", "tower", "castle", "garden", "forest", "valley", "hill",
    "mountain", "island", "harbour", "ocean", "lake", "spring", "summer", "autumn", "winter",
};
const char* const kSmallWords[] = {"a", "to", "de", "for", "and", "the", "of", "in"};

// One entry has two characters, so the four picks KanjiName may make give at most eight
// characters, or 16 bytes in Shift-JIS, within the 25-byte limit.
const char* const kKanji[] = {"金", "銀", "星", "風", "山", "川", "龍", "雲", "花", "月", "光",
                              "海", "空", "王", "冠", "剣", "桜", "嵐", "虎", "鷹", "富士", "雷"};

// Graded races per country: file letter, famous names, and the course style.
struct CCountryRaces {
  char letter;
  // Given to the first races of the country in this order; races beyond the list get invented
  // names. Entries beyond the country's race count would not be used.
  std::vector<const char*> names;
  // Selects 60 races instead of 24, invented names in Japanese, the dirt mark in the course, and
  // grade 4 for the last ten races.
  bool japanese;
};
// The Japanese entry must stay first: MakeRaceRecords takes m_raceKeys[0] as the races of Japanese
// horses, and m_raceKeys follows this order.
const CCountryRaces kCountries[] = {
    {'J', {"天皇賞", "有馬記念", "日本ダービー", "菊花賞", "桜花賞", "皐月賞", "オークス",
           "ジャパンカップ*国際招待", "宝塚記念", "安田記念", "スプリンターズＳ", "秋華賞",
           "エリザベス女王杯", "マイルＣＳ", "フェブラリーＳ", "高松宮記念", "ＮＨＫマイルＣ",
           "阪神ＪＦ", "朝日杯ＦＳ", "東京大賞典/地方交流", "帝王賞", "不出走"}, true},
    {'E', {"Epsom Derby", "Oaks", "2000 Guineas", "1000 Guineas", "St Leger", "King George VI",
           "Eclipse Stakes", "Juddmonte International", "Champion Stakes", "Coronation Cup",
           "Sussex Stakes", "Queen Anne Stakes", "不出走"}, false},
    {'F', {"Prix de l'Arc de Triomphe/凱旋門賞", "Prix du Jockey Club", "Prix de Diane",
           "Prix Ganay", "Prix Vermeille", "Prix Jacques le Marois", "Grand Prix de Paris",
           "Prix du Moulin"}, false},
    {'I', {"Irish Derby", "Irish Oaks", "Irish Champion Stakes", "Irish 2000 Guineas",
           "Tattersalls Gold Cup", "Irish St Leger"}, false},
    {'G', {"Deutsches Derby", "Grosser Preis von Baden", "Bayerisches Zuchtrennen",
           "Preis von Europa", "Grosser Preis von Berlin"}, false},
    {'R', {"Gran Premio del Jockey Club", "Derby Italiano", "Premio Roma", "Gran Premio di Milano",
           "Premio Presidente della Repubblica"}, false},
    {'U', {"Kentucky Derby", "Preakness Stakes", "Belmont Stakes", "Breeders' Cup Classic",
           "Breeders' Cup Turf", "Travers Stakes", "Whitney Handicap", "Santa Anita Handicap",
           "Arlington Million*turf", "Jockey Club Gold Cup"}, false},
    {'C', {"Queen's Plate", "Canadian International", "E. P. Taylor Stakes", "Woodbine Mile"}, false},
    {'A', {"Melbourne Cup", "Cox Plate", "Caulfield Cup", "Golden Slipper", "Doncaster Mile",
           "Sydney Cup"}, false},
    {'N', {"Wellington Cup", "New Zealand Derby", "Auckland Cup", "Thorndon Mile"}, false},
};

std::string Sjis(const char* utf8) { return Utf8ToSjis(utf8); }

// Only a leading ASCII a to z is raised; an empty word or other first byte comes back unchanged.
std::string FormatRaceWord(std::string word) {
  if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = char(word[0] - 'a' + 'A');
  return word;
}

// Keeps the order of the table, which KanaWord relies on when it takes m_tails[0] as the final
// sound.
std::vector<std::string> StoredWords(const char* const* words, size_t n) {
  std::vector<std::string> out;
  for (size_t i = 0; i < n; ++i) out.push_back(NormalizeName(Sjis(words[i])));
  return out;
}

// One generated horse, as far as the years after its own need it: its
// name is in the builder's pool, and the builder has the horse.
struct CHorse {
  uint32_t name = 0;      // id in the pool
  uint32_t weight = 1;    // popularity as a sire
  uint16_t year = 0;
  uint8_t category = 0;
  bool starSire = false;
};

// A name as drawn: its pieces, joined only when the pool is asked about
// it (a name answered from the bits of the counted names never is).
class CDrawnName {
 public:
  void Clear() {
    m_aPart.clear();
    m_nLength = 0;
    m_bCut = false;
  }
  void Add(std::string_view part) {
    m_aPart.push_back(part);
    m_nLength += part.size();
  }
  // Cuts the name to `length` bytes, a blank at the cut made an "s".
  void Cut(size_t length) {
    m_nLength = length;
    m_bCut = true;
  }
  size_t Length() const { return m_nLength; }
  // The bytes (of a name not added to after a cut).
  void Join(std::string* out) const {
    out->clear();
    for (std::string_view part : m_aPart) *out += part;
    if (!m_bCut) return;
    out->resize(m_nLength);
    if (out->back() == ' ') out->back() = 's';
  }

 private:
  std::vector<std::string_view> m_aPart;
  size_t m_nLength = 0;
  bool m_bCut = false;
};

// A sire that foals of a year may have.
struct CSire {
  uint32_t name;  // id in the pool
  bool star;
};

// The stallions of one year as sires of the years after, made once their
// year is done (when their weights and star marks are final): each with the
// running sum of the weights, and for each of a quarter as many equal parts
// of the total the first stallion whose sum reaches into it, where the
// search for a drawn number begins.
struct CSireYear {
  struct CEntry {
    uint64_t sum;
    CSire sire;
  };
  std::vector<CEntry> entries;
  std::vector<uint32_t> guide;
  uint64_t scale = 0;  // guide.size() / Total() in 32-bit fixed point, rounded down

  uint64_t Total() const { return entries.empty() ? 0 : entries.back().sum; }
  void Add(const CSire& sire, uint32_t weight) { entries.push_back(CEntry{Total() + weight, sire}); }
  void MakeGuide() {
    const uint64_t total = Total();
    guide.resize(std::max<size_t>(1, entries.size() / 4));
    for (size_t part = 0, i = 0; part < guide.size(); ++part) {
      // The least number of this part.
      const auto scaled = (unsigned __int128)total * part;
      const uint64_t first = uint64_t(scaled / guide.size()) + (scaled % guide.size() != 0);
      while (entries[i].sum <= first) ++i;
      guide[part] = uint32_t(i);
    }
    scale = uint64_t(((unsigned __int128)guide.size() << 32) / total);
  }
  // The guide entry of r. The part reckoned with the rounded-down scale
  // is never past the part of r.
  const uint32_t* Guide(uint64_t r) const {
    const auto part = size_t(((unsigned __int128)r * scale) >> 32);
    return &guide[std::min(part, guide.size() - 1)];
  }
  // The first stallion whose running sum exceeds r (r < Total()).
  const CSire& Find(uint64_t r) const {
    size_t i = *Guide(r);
    while (entries[i].sum <= r) ++i;
    return entries[i].sire;
  }
};

// A sire drawn: the year and the number within its weights, looked up when
// the foal is added, so that memory is read while the foal's name is made.
struct CSireDraw {
  const CSireYear* year = nullptr;
  uint64_t r = 0;
  const CSire* Sire() const { return year ? &year->Find(r) : nullptr; }
  // Asks for the sire's entry, its guide's having come in the meantime.
  void Prefetch() const {
    if (year) __builtin_prefetch(&year->entries[*year->Guide(r)]);
  }
};

// Names are made in one buffer and looked up in the builder's pool, where
// each horse goes as soon as it is made: nothing is kept of a horse twice.
//
// A name made only of listed words, or of few and short syllable words,
// has a number among all the names of its kind (its "count number", -1
// for any other name). The common combinations are all taken early and
// most later draws repeat them: a bit per number says that the name is
// taken, without a look into the pool, whose table and names are far
// larger than the processor's cache.
class CGenerator {
 public:
  CGenerator(uint64_t seed, CDatabaseBuilder* builder)
      : m_random(seed),
        m_builder(*builder),
        m_pool(builder->Names()),
        m_kanaWords(StoredWords(kKanaWords, std::size(kKanaWords))),
        m_syllables(StoredWords(kKanaSyllables, std::size(kKanaSyllables))),
        m_tails(StoredWords(kKanaTails, std::size(kKanaTails))),
        m_kanji(StoredWords(kKanji, std::size(kKanji))),
        m_english(kEnglishWords, kEnglishWords + std::size(kEnglishWords)),
        m_small(kSmallWords, kSmallWords + std::size(kSmallWords)) {
    const uint64_t kana = m_kanaWords.size(), syllables = m_syllables.size();
    const uint64_t english = m_english.size(), kanji = m_kanji.size();
    m_nKanaWordNumbers = kana + syllables * (m_tails.size() + 1) * syllables * 2;
    m_nKanaNumbers = m_nKanaWordNumbers + kana * kana;
    m_nKanjiNumbers = kanji * kanji * (1 + kanji + kanji * kanji);
    const uint64_t englishNumbers =
        3 * english + 4 * english * english + m_small.size() * english * english;
    m_taken.assign((m_nKanjiNumbers + m_nKanaNumbers + englishNumbers) * kSuffixes, false);
  }

  void MakeHorses(uint32_t count, SyntheticCounts* counts);
  void MakeGradedRaces(CDatabaseSet* set);
  bool MakeRaceRecords(CDatabaseSet* set, SyntheticCounts* counts, std::string* error);

 private:
  // Each adds to the drawn name and gives the count number of what it
  // added among its kind.
  int64_t AddKanaWord();
  int64_t AddKanaName();
  int64_t AddEnglishName();
  int64_t AddKanjiName();
  int64_t MakeRawName(bool japanese);
  uint32_t UniqueName(bool japanese);
  void MakeYear(uint16_t year, uint32_t count, bool runners, SyntheticCounts* counts);
  CSireDraw PickSire();
  const uint32_t* PickDam();

  CRandom m_random;
  CDatabaseBuilder& m_builder;
  CNamePool& m_pool;
  std::vector<std::string> m_kanaWords, m_syllables, m_tails, m_kanji, m_english, m_small;
  CDrawnName m_drawn;  // the name being made
  std::string m_name;  // and its bytes
  // The count numbers: kanji names, then kana names (single words first),
  // then English names, each with no suffix, " ii" or Ⅱ.
  static constexpr uint64_t kSuffixes = 3;
  uint64_t m_nKanaWordNumbers = 0, m_nKanaNumbers = 0, m_nKanjiNumbers = 0;
  std::vector<bool> m_taken;  // by count number
  std::vector<CHorse> m_horses;
  // By year - kFirstYear: the stallions (indexes, then as sires) and the
  // broodmares (name ids).
  std::vector<std::vector<int32_t>> m_stallionsByYear;
  std::vector<CSireYear> m_siresByYear;
  std::vector<std::vector<uint32_t>> m_maresByYear;
  // The sires and dams of the current year: the years they come from,
  // youngest first, each after the weights or mares of those before.
  struct CSireSpan {
    const CSireYear* year;
    uint64_t before;
  };
  struct CDamSpan {
    const std::vector<uint32_t>* mares;
    size_t before;
  };
  std::vector<CSireSpan> m_sireSpans;
  std::vector<CDamSpan> m_damSpans;
  uint64_t m_nSireWeight = 0;
  size_t m_nDams = 0;
  // Graded races: per country letter the keys.
  std::vector<std::pair<char, std::vector<std::string>>> m_raceKeys;
};

// Breeding stock is born from 1900 to 2018 and horses in training from 2019 to 2023, which makes
// 124 year slots.
constexpr uint16_t kFirstYear = 1900, kLastBreedingYear = 2018, kLastYear = 2023;
constexpr uint32_t kYearCount = kLastYear - kFirstYear + 1;

// A listed word is counted by its index; a word of two syllables, with
// or without a small sign between them and a final ﾝ, after the listed
// ones; a longer word is not.
int64_t CGenerator::AddKanaWord() {
  if (m_random.Percent(55)) {
    const uint32_t word = m_random.Below(uint32_t(m_kanaWords.size()));
    m_drawn.Add(m_kanaWords[word]);
    return word;
  }
  const auto syllables = uint32_t(m_syllables.size());
  const uint32_t first = m_random.Below(syllables);
  m_drawn.Add(m_syllables[first]);
  const uint32_t more = m_random.Between(1, 3);
  uint32_t tail = 0, last = 0;  // tail: 0 none, else the sign's index + 1
  for (uint32_t n = more; n > 0; --n) {
    tail = 0;
    if (m_random.Percent(20)) {
      tail = 1 + m_random.Below(uint32_t(m_tails.size()));
      m_drawn.Add(m_tails[tail - 1]);
    }
    last = m_random.Below(syllables);
    m_drawn.Add(m_syllables[last]);
  }
  const bool final = m_random.Percent(15);
  if (final) m_drawn.Add(m_tails[0]);  // ﾝ
  if (more != 1) return -1;
  return int64_t(m_kanaWords.size() +
                 ((uint64_t(first) * (m_tails.size() + 1) + tail) * syllables + last) * 2 + final);
}

// One counted word, or two listed ones.
int64_t CGenerator::AddKanaName() {
  const auto listed = int64_t(m_kanaWords.size());
  const int64_t first = AddKanaWord();
  int64_t second = -1;
  int words = 1;
  if (m_random.Percent(80)) {
    second = AddKanaWord();
    ++words;
  }
  if (m_random.Percent(10)) {
    AddKanaWord();
    ++words;
  }
  if (words == 1) return first;
  if (words == 2 && first >= 0 && first < listed && second >= 0 && second < listed)
    return int64_t(m_nKanaWordNumbers) + first * listed + second;
  return -1;
}

// Every pattern but that of three words is counted.
int64_t CGenerator::AddEnglishName() {
  const auto words = uint32_t(m_english.size());
  const uint32_t i1 = m_random.Below(words), i2 = m_random.Below(words);
  const std::string& w1 = m_english[i1];
  const std::string& w2 = m_english[i2];
  auto add = [this](std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) m_drawn.Add(part);
  };
  // Numbers: one word in three patterns, then two words in four, then two
  // words and a small word.
  const int64_t one = i1, two = int64_t(i1) * words + i2, w = words, ww = w * w;
  switch (m_random.Below(12)) {
    case 0: add({w1}); return one;
    case 1: {
      const uint32_t small = m_random.Below(uint32_t(m_small.size()));
      add({w1, " ", m_small[small], " ", w2});                            // light of moon
      return 3 * w + 4 * ww + (int64_t(i1) * int64_t(m_small.size()) + small) * w + i2;
    }
    case 2: add({w1, " of the ", w2}); return 3 * w + two;
    case 3: add({"the ", w1, " ", w2}); return 3 * w + ww + two;
    case 4: add({"a ", w1}); return w + one;                              // shown "A ..."
    case 5: add({w1, " ", w2, " ", m_random.Pick(m_english)}); return -1;
    case 6: add({w1, " in the ", w2}); return 3 * w + 2 * ww + two;
    case 7: add({"st. ", w1}); return 2 * w + one;
    default: add({w1, " ", w2}); return 3 * w + 3 * ww + two;
  }
}

// Two to four kanji, counted after all names of fewer.
int64_t CGenerator::AddKanjiName() {
  const auto kanji = int64_t(m_kanji.size());
  const uint32_t count = m_random.Between(2, 4);
  const int64_t before = count == 2 ? 0 : count == 3 ? kanji * kanji : kanji * kanji * (1 + kanji);
  int64_t number = 0;
  for (uint32_t n = count; n > 0; --n) {
    const uint32_t pick = m_random.Below(uint32_t(kanji));
    m_drawn.Add(m_kanji[pick]);
    number = number * kanji + pick;
  }
  return before + number;
}

// A name of the given kind, before it is made unique: sometimes with a
// final " ii" or Ⅱ, sometimes stretched to exactly 25 bytes (and then not
// counted).
int64_t CGenerator::MakeRawName(bool japanese) {
  m_drawn.Clear();
  if (m_random.PerMille(4)) return AddKanjiName() * int64_t(kSuffixes);
  int64_t number = japanese ? AddKanaName() : AddEnglishName();
  if (number >= 0) number += int64_t(m_nKanjiNumbers + (japanese ? 0 : m_nKanaNumbers));
  if (m_random.PerMille(15)) {  // exactly 25 bytes
    while (m_drawn.Length() < 25) {
      if (japanese) {
        AddKanaWord();
      } else {
        m_drawn.Add(" ");
        m_drawn.Add(m_random.Pick(m_english));
      }
    }
    m_drawn.Cut(25);
    return -1;
  }
  int64_t suffix = 0;
  if (!japanese && m_random.Percent(2)) {
    m_drawn.Add(" ii");
    suffix = 1;
  } else if (m_random.PerMille(8)) {
    m_drawn.Add("\x87\x55");  // Ⅱ
    suffix = 2;
  }
  return number < 0 ? -1 : number * int64_t(kSuffixes) + suffix;
}

// A name no other horse has (its id in the pool): new draws first, then a
// distinguishing word.
uint32_t CGenerator::UniqueName(bool japanese) {
  for (int attempt = 0;; ++attempt) {
    int64_t number = MakeRawName(japanese);
    if (attempt >= 8) {
      number = -1;
      if (japanese) {
        AddKanaWord();
      } else {
        m_drawn.Add(" ");
        m_drawn.Add(m_random.Pick(m_english));
      }
    }
    if (m_drawn.Length() > 25) continue;
    if (number >= 0 && m_taken[size_t(number)]) continue;
    m_drawn.Join(&m_name);
    bool added = false;
    const uint32_t id = m_pool.Intern(m_name, &added);
    if (number >= 0) m_taken[size_t(number)] = true;
    if (added) return id;
  }
}

void CGenerator::MakeHorses(uint32_t count, SyntheticCounts* counts) {
  m_stallionsByYear.assign(kYearCount, {});
  m_siresByYear.assign(kYearCount, {});
  m_maresByYear.assign(kYearCount, {});
  m_horses.reserve(count);
  // The horses, a few sires named but never listed, and "未登録".
  m_pool.Reserve(size_t(count) + count / 16 + 16);
  // A third of the horses are in training (born in the last five years);
  // the breeding stock grows steadily over the generations before.
  uint32_t runners = count / 3;
  uint32_t breeding = count - runners;
  uint64_t totalWeight = 0;
  for (uint32_t y = kFirstYear; y <= kLastBreedingYear; ++y) totalWeight += y - kFirstYear + 10;
  uint64_t done = 0, weightSoFar = 0;
  for (uint32_t y = kFirstYear; y <= kLastBreedingYear; ++y) {
    weightSoFar += y - kFirstYear + 10;
    uint64_t upTo = breeding * weightSoFar / totalWeight;
    MakeYear(uint16_t(y), uint32_t(upTo - done), false, counts);
    done = upTo;
  }
  for (uint32_t y = kLastBreedingYear + 1; y <= kLastYear; ++y) {
    uint32_t share = runners / (kLastYear - kLastBreedingYear) +
                     (y == kLastYear ? runners % (kLastYear - kLastBreedingYear) : 0);
    MakeYear(uint16_t(y), share, true, counts);
  }
}

// The sires and dams of one year's foals: stallions 3 to 22 years old,
// weighted by popularity; broodmares 3 to 20 years old, all alike.
void CGenerator::MakeYear(uint16_t year, uint32_t count, bool runners, SyntheticCounts* counts) {
  m_sireSpans.clear();
  m_damSpans.clear();
  m_nSireWeight = 0;
  m_nDams = 0;
  for (int age = 3; age <= 22; ++age) {
    int y = year - age - kFirstYear;
    if (y < 0) break;
    const CSireYear& sires = m_siresByYear[y];
    if (!sires.entries.empty()) {
      m_sireSpans.push_back(CSireSpan{&sires, m_nSireWeight});
      m_nSireWeight += sires.Total();
    }
    if (age <= 20 && !m_maresByYear[y].empty()) {
      m_damSpans.push_back(CDamSpan{&m_maresByYear[y], m_nDams});
      m_nDams += m_maresByYear[y].size();
    }
  }
  bool starChosen = false;
  for (uint32_t i = 0; i < count; ++i) {
    CHorse h;
    h.year = year;
    h.category = runners ? 2 : (m_random.Percent(12) ? 0 : 1);
    bool founder = year < kFirstYear + 5;
    bool old = year < 1930;
    CSireDraw sireDraw;
    const uint32_t* dam = nullptr;  // read when the horse is added
    if (!founder && !(old && m_random.Percent(20))) sireDraw = PickSire();
    if (!founder && !(old && m_random.Percent(20))) dam = PickDam();
    // A sire named but never listed.
    uint32_t sireName = CNamePool::kNone;
    if (!sireDraw.year && old && !founder && m_random.Percent(5)) sireName = UniqueName(false);
    // Japanese names for most horses after the 1960s, English before.
    bool japanese = m_random.Percent(year < 1965 ? 15 : 70);
    sireDraw.Prefetch();
    h.name = UniqueName(japanese);
    const CSire* sire = sireDraw.Sire();
    if (sire) sireName = sire->name;
    m_builder.AddHorseById(h.category, h.name, h.year, sireName, dam ? *dam : CNamePool::kNone);
    ++counts->horses[h.category];
    if (h.category == 0) {
      // Popularity: a heavy tail, and each year one star sire whose sons
      // often become the next stars.
      uint32_t level = 0;
      while (level < 6 && m_random.Percent(50)) ++level;
      h.weight = 1u << level;
      bool sonOfStar = sire && sire->star;
      if (!starChosen && (sonOfStar ? m_random.Percent(40) : m_random.Percent(2))) {
        h.starSire = true;
        starChosen = true;
      }
    }
    int32_t index = int32_t(m_horses.size());
    if (h.category == 0) m_stallionsByYear[year - kFirstYear].push_back(index);
    if (h.category == 1) m_maresByYear[year - kFirstYear].push_back(h.name);
    m_horses.push_back(h);
  }
  // Without a star chosen by chance the year's first stallion is one.
  if (!starChosen && !runners) {
    const std::vector<int32_t>& s = m_stallionsByYear[year - kFirstYear];
    if (!s.empty()) m_horses[s.front()].starSire = true;
  }
  // A star weighs four times as much as its year's whole crop of stallions
  // at weight one, so each era's stars cover a large share of the mares.
  const std::vector<int32_t>& s = m_stallionsByYear[year - kFirstYear];
  for (int32_t idx : s)
    if (m_horses[idx].starSire) m_horses[idx].weight = std::max<uint32_t>(64, uint32_t(s.size()) * 4);
  CSireYear& sires = m_siresByYear[year - kFirstYear];
  for (int32_t idx : s) sires.Add(CSire{m_horses[idx].name, m_horses[idx].starSire}, m_horses[idx].weight);
  if (!s.empty()) sires.MakeGuide();
}

// A drawn number below the sum of the sires' weights picks the first sire
// (youngest year first) whose running sum exceeds it: the draw names the
// year and the number within it, and CSireDraw::Sire finds the sire.
CSireDraw CGenerator::PickSire() {
  if (m_sireSpans.empty()) return {};
  uint64_t r = ((m_random.Next() >> 11) % m_nSireWeight);
  size_t span = 0;
  while (span + 1 < m_sireSpans.size() && m_sireSpans[span + 1].before <= r) ++span;
  const CSireDraw draw{m_sireSpans[span].year, r - m_sireSpans[span].before};
  __builtin_prefetch(draw.year->Guide(draw.r));
  return draw;
}

// The name id of a dam, fetched from memory while the foal's name is made.
const uint32_t* CGenerator::PickDam() {
  if (m_damSpans.empty()) return nullptr;
  const size_t k = m_random.Below(uint32_t(m_nDams));
  size_t span = 0;
  while (span + 1 < m_damSpans.size() && m_damSpans[span + 1].before <= k) ++span;
  const uint32_t* dam = m_damSpans[span].mares->data() + (k - m_damSpans[span].before);
  __builtin_prefetch(dam);
  return dam;
}

void CGenerator::MakeGradedRaces(CDatabaseSet* set) {
  for (const CCountryRaces& c : kCountries) {
    std::vector<std::string> keys;
    uint32_t races = c.japanese ? 60 : 24;
    for (uint32_t i = 0; i < races; ++i) {
      GradedRaceInput r;
      r.country = c.letter;
      // Letter for the tens and digit for the units, unique within a country: race 0 is A0, race
      // 23 is C3, race 59 is F9.
      std::string key = std::string(1, char('A' + i / 10)) + char('0' + i % 10);
      if (i % 7 == 3) key += 'X';  // some three-byte keys
      r.key = key;
      if (i < c.names.size()) {
        r.raceField = Sjis(c.names[i]);
      } else if (c.japanese) {
        r.raceField = Sjis(m_random.Percent(50) ? "記念" : "ステークス");
        // The kana word is already in Shift-JIS, so only the ending needs converting before the
        // two are joined.
        r.raceField = m_random.Pick(m_kanaWords) + r.raceField;
      } else {
        r.raceField = FormatRaceWord(m_random.Pick(m_english)) + " Stakes";
      }
      // From 1000 to 3000 in steps of 200.
      uint32_t distance = 1000 + 200 * m_random.Below(11);
      bool turf = m_random.Percent(80);
      // The results dialog shows nine bytes of course, 芝 taking two: so a
      // distance and T, or a short dirt mark.
      if (c.japanese && !turf && m_random.Percent(50)) r.course = NormalizeName(Sjis("ダ"));
      r.course += std::to_string(distance) + (turf ? "T" : "");
      // The first three races are grade 1. The tests below override this in turn, so their order
      // decides the final grade.
      r.grade = i < 3 ? 1 : int(m_random.Between(1, 3));
      if (c.japanese && i >= 50) r.grade = 4;  // 地方
      if (i % 23 == 22) r.grade = 0;
      // The name field is already Shift-JIS, so the literal must be converted to compare equal.
      // Coming last, this wins over the other rules.
      if (r.raceField == Sjis("不出走")) r.grade = 0;
      set->gradedRaces.push_back(r);
      keys.push_back(key);
    }
    m_raceKeys.emplace_back(c.letter, std::move(keys));
  }
}

// Race records for most horses in training and many of the breeding
// stock; star sires and popular stallions win graded races.
bool CGenerator::MakeRaceRecords(CDatabaseSet* set, SyntheticCounts* counts, std::string* error) {
  static const char kDisqualified[] = "0DFX";
  for (const CHorse& h : m_horses) {
    uint32_t chance = h.category == 2 ? 85 : h.category == 0 ? 60 : 40;
    if (!m_random.Percent(chance)) continue;
    RaceRecordInput r;
    r.name = m_pool.Name(h.name);
    int maxAge = h.category == 2 ? std::min(8, 2026 - h.year) : 8;
    uint32_t starts = 0, wins = 0;
    for (int age = 3; age <= maxAge && age <= 8; ++age) {
      if (age > 3 && m_random.Percent(30)) break;  // retired
      uint32_t s = m_random.Between(age == 8 ? 0 : 1, 12);
      uint32_t w = m_random.Below(s / 2 + 1);
      if (h.starSire || h.weight >= 16) w = std::min(s, w + m_random.Below(3));
      r.ageStarts[age - 3] = uint8_t(s);
      r.ageWins[age - 3] = uint8_t(w);
      starts += s;
      wins += w;
    }
    if (m_random.Percent(5)) starts += m_random.Below(4);  // two-year-old starts, not by age
    r.careerStarts = uint8_t(std::min<uint32_t>(starts, 255));
    r.careerWins = uint8_t(std::min<uint32_t>(wins, r.careerStarts));
    uint32_t graded = 0;
    if (h.starSire) graded = m_random.Between(3, 10);
    else if (h.weight >= 16) graded = m_random.Between(1, 6);
    else if (m_random.Percent(10)) graded = m_random.Between(1, 3);
    bool japanese = static_cast<unsigned char>(r.name[0]) >= 0x80;
    for (uint32_t g = 0; g < graded && g < 10; ++g) {
      const auto& country = japanese && m_random.Percent(85) ? m_raceKeys[0] : m_random.Pick(m_raceKeys);
      GradedResult res;
      res.country = country.first;
      res.key = m_random.Pick(country.second);
      res.finish = m_random.Percent(4) ? kDisqualified[m_random.Below(4)] : char('1' + m_random.Below(9));
      r.graded.push_back(res);
    }
    if (!set->raceRecords.Add(r, error)) return false;
    ++counts->raceRecords;
  }
  return true;
}

}  // namespace

bool MakeSyntheticSet(uint32_t count, uint64_t seed, CDatabaseSet* set, SyntheticCounts* counts,
                      std::string* error) {
  if (count == 0) {
    if (error) *error = _("a synthetic database needs at least one horse");
    return false;
  }
  SyntheticCounts local;
  if (!counts) counts = &local;
  *counts = SyntheticCounts{};
  CGenerator gen(seed, &set->horses);
  gen.MakeHorses(count, counts);
  gen.MakeGradedRaces(set);
  counts->gradedRaces = uint32_t(set->gradedRaces.size());
  return gen.MakeRaceRecords(set, counts, error);
}

}  // namespace zelkova::build
