#!/usr/bin/env python3
"""Generates the Shift-JIS tables that derive from character data.

Codes come from glibc iconv "CP932" (run as the `iconv` program); other CP932 codecs place a
few letters elsewhere (for example 昻). Usage:

    tools/sjis-tables/gen_sjis_tables.py lantrex/base/tables

writes KanaTables.inc and ItaijiTables.inc into the given folder.
"""

import subprocess
import sys
import unicodedata
from pathlib import Path


def iconv(data: bytes, source: str, target: str) -> bytes:
    return subprocess.run(["iconv", "-f", source, "-t", target], input=data, check=True,
                          capture_output=True).stdout


def to_cp932(chars):
    """Code of each character: the byte for one-byte letters, lead * 256 + second otherwise."""
    out = iconv("\n".join(chars).encode("utf-8"), "UTF-8", "CP932").split(b"\n")
    codes = []
    for ch, b in zip(chars, out):
        if len(b) == 1:
            codes.append(b[0])
        elif len(b) == 2:
            codes.append(b[0] << 8 | b[1])
        else:
            raise SystemExit(f"{ch!r} has no single CP932 letter")
    return codes


def from_cp932(codes):
    raw = b"\n".join(bytes([c]) if c < 256 else bytes([c >> 8, c & 0xFF]) for c in codes)
    return iconv(raw, "CP932", "UTF-8").decode("utf-8").split("\n")


# Half-width katakana to full width

def kana_tables():
    half = list(range(0xA1, 0xE0))
    uni = from_cp932(half)
    full = []
    for b, u in zip(half, uni):
        if b == 0xDE:
            full.append("゛")  # the spacing marks, not the combining ones NFKC gives
        elif b == 0xDF:
            full.append("゜")
        else:
            full.append(unicodedata.normalize("NFKC", u))
    hantozen = [0x8140] + to_cp932(full)
    anchors = {0xA0: 0x8140, 0xA1: 0x8142, 0xA2: 0x8175, 0xA3: 0x8176, 0xA4: 0x8141, 0xA5: 0x8145,
               0xA6: 0x8392, 0xB0: 0x815B, 0xB1: 0x8341, 0xDD: 0x8393, 0xDE: 0x814A, 0xDF: 0x814B}
    for b, code in anchors.items():
        assert hantozen[b - 0xA0] == code, hex(b)

    # Full-width katakana 0x8340-0x8396 to the half-width letter of the same base letter.
    half_of = {f: b for b, f in zip(half, full) if 0xA6 <= b <= 0xDD}
    special = {"ヮ": "ワ", "ヵ": "カ", "ヶ": "ケ", "ヰ": "イ", "ヱ": "エ"}
    codes = [c for c in range(0x8340, 0x8397) if c != 0x837F]
    letters = dict(zip(codes, from_cp932(codes)))
    zentohan = []
    for c in range(0x8340, 0x8397):
        if c == 0x837F:
            zentohan.append((0, "(none)"))
            continue
        letter = letters[c]
        base = special.get(letter, unicodedata.normalize("NFD", letter)[0])
        zentohan.append((half_of[base], letter))
    examples = {0x834B: 0xB6, 0x8370: 0xCA, 0x8340: 0xA7, 0x8362: 0xAF, 0x8383: 0xAC, 0x838E: 0xDC,
                0x8395: 0xB6, 0x8396: 0xB9, 0x8390: 0xB2, 0x8391: 0xB4, 0x8394: 0xB3}
    for c, b in examples.items():
        assert zentohan[c - 0x8340][0] == b, hex(c)
    return hantozen, ["\u3000"] + full, zentohan


# Variant letters

SETS = [  # (group flag, members in order)
    (2, "竈竃釜"),
    (4, "がガケヶ"),
    (4, "之乃埜のノ"),
    (4, "つツっッ"),
    (8, "0０〇"), (8, "1１一壱"), (8, "2２二弐"), (8, "3３三参"), (8, "4４四"),
    (8, "5５五伍"), (8, "6６六"), (8, "7７七"), (8, "8８八"), (8, "9９九"),
]

GLYPH_PAIRS = (
    "鯵鰺 鴬鶯 蛎蠣 撹攪 竃竈 潅灌 諌諫 尭堯 頚頸 昂昻 砿礦 蕊蘂 靭靱 賎賤 壷壺 砺礪 梼檮 涛濤 迩邇 蝿蠅 "
    "桧檜 槙槇 侭儘 薮藪 遥遙 篭籠 凛凜 煕熙 瑶瑤")

OLD_NEW_PAIRS = (
    "亜亞 悪惡 圧壓 囲圍 為爲 医醫 壱壹 稲稻 飲飮 淫婬 隠隱 欝鬱 営營 栄榮 衛衞 駅驛 円圓 艶艷 塩鹽 奥奧 "
    "応應 欧歐 殴毆 穏穩 仮假 価價 画畫 会會 回囘 壊壞 懐懷 絵繪 碍礙 拡擴 殻殼 覚覺 学學 岳嶽 楽樂 勧勸 "
    "巻卷 歓歡 缶罐 観觀 関關 陥陷 館舘 帰歸 気氣 亀龜 偽僞 戯戲 犠犧 旧舊 拠據 挙擧 峡峽 挟挾 狭狹 暁曉 "
    "区區 駆驅 勲勳 径徑 恵惠 渓溪 経經 継繼 茎莖 蛍螢 軽輕 鶏鷄 芸藝 欠缺 倹儉 券劵 剣劍 圏圈 検檢 権權 "
    "献獻 県縣 険險 顕顯 験驗 厳巖 効效 広廣 恒恆 鉱鑛 号號 国國 済濟 砕碎 斎齋 剤劑 桜櫻 冊册 雑雜 参參 "
    "惨慘 桟棧 蚕蠶 讃讚 残殘 糸絲 歯齒 児兒 辞辭 湿濕 実實 写冩 釈釋 寿壽 収收 従從 渋澁 獣獸 縦縱 粛肅 "
    "処處 叙敍 奨奬 将將 焼燒 称稱 証證 乗乘 剰剩 壌壤 嬢孃 条條 浄淨 畳疊 譲讓 醸釀 嘱囑 触觸 唇脣 寝寢 "
    "慎愼 晋晉 真眞 尽盡 図圖 垂埀 粋粹 酔醉 随隨 髄髓 数數 枢樞 声聲 静靜 斉齊 摂攝 窃竊 専專 戦戰 浅淺 "
    "潜潛 繊纖 践踐 銭錢 禅禪 曾曽 双雙 壮壯 捜搜 挿插 争爭 総總 聡聰 荘莊 装裝 臓臟 蔵藏 属屬 続續 堕墮 "
    "体體 帯帶 滞滯 台臺 滝瀧 択擇 沢澤 単單 担擔 胆膽 団團 弾彈 断斷 痴癡 遅遲 昼晝 虫蟲 鋳鑄 庁廳 聴聽 "
    "勅敕 鎮鎭 逓遞 鉄鐵 転轉 点點 伝傳 党黨 盗盜 灯燈 当當 闘鬪 独獨 読讀 届屆 縄繩 弐貳 禰祢 悩惱 脳腦 "
    "覇霸 廃廢 拝拜 売賣 麦麥 函凾 発發 髪髮 抜拔 蛮蠻 秘祕 浜濱 封對 淵渕 払拂 仏佛 幣幤 並竝 変變 辺邊 "
    "弁辨 穂穗 宝寶 峰峯 褒襃 豊豐 没沒 翻飜 万萬 満滿 免兔 黙默 弥彌 薬藥 訳譯 予豫 余餘 与與 誉譽 揺搖 "
    "様樣 謡謠 来來 乱亂 覧覽 竜龍 両兩 猟獵 塁壘 励勵 礼禮 霊靈 齢齡 恋戀 炉爐 労勞 楼樓 禄祿 亙亘 湾灣 "
    "埒埓 籤鬮")


def itaiji_tables():
    triple = []
    rows = []  # (code, kind, count, link, group, comment); kind 0 pair rows before 1 set rows
    for group, members in SETS:
        start = len(triple)
        codes = to_cp932(list(members))
        triple.extend(zip(codes, members))
        for code, ch in zip(codes, members):
            rows.append((code, 1, len(members), start, group, f"{ch} in set {members}"))
    for group, text, expected in ((1, GLYPH_PAIRS, 29), (2, OLD_NEW_PAIRS, 282)):
        pairs = text.split()
        assert len(pairs) == expected
        for pair in pairs:
            a, b = to_cp932(list(pair))
            assert a < b, pair  # lower code first
            rows.append((a, 0, 2, b, group, f"{pair[0]} <-> {pair[1]}"))
            rows.append((b, 0, 2, a, group, f"{pair[1]} <-> {pair[0]}"))
    rows.sort(key=lambda r: (r[0], r[1]))
    assert len(rows) == 672 and len(triple) == 50

    first = [(0, 0)]
    for i, r in enumerate(rows):
        high = r[0] >> 8
        if high and high != first[-1][0]:
            first.append((high, i))
    first.append((0, len(rows)))
    assert len(first) == 41
    assert sum(1 for r in rows if r[0] < 256) == first[1][1] == 10
    doubles = sorted({r[0] for r in rows if sum(1 for s in rows if s[0] == r[0]) == 2})
    assert [from_cp932([c])[0] for c in doubles] == sorted("壱弐参竃竈", key=lambda ch: to_cp932([ch])[0])
    return rows, first, triple


HEADER = "// Generated by tools/sjis-tables/gen_sjis_tables.py from glibc iconv \"CP932\"; do not edit.\n"


def write_kana(folder: Path):
    hantozen, full, zentohan = kana_tables()
    lines = [HEADER, "// Half-width 0xA0-0xDF to full width.",
             "const std::uint16_t dumeso_sjhantozen_kana_table[64] = {"]
    for i, (code, ch) in enumerate(zip(hantozen, full)):
        lines.append(f"    0x{code:04X},  // 0x{0xA0 + i:02X} {ch}")
    lines += ["};", "", "// Full-width katakana 0x8340-0x8396 to the half-width letter without its mark.",
              "const std::uint8_t dumeso_sjzentohan_kana_table[87] = {"]
    for i, (b, ch) in enumerate(zentohan):
        lines.append(f"    0x{b:02X},  // 0x{0x8340 + i:04X} {ch}")
    lines += ["};", ""]
    (folder / "KanaTables.inc").write_text("\n".join(lines), encoding="utf-8")


def write_itaiji(folder: Path):
    rows, first, triple = itaiji_tables()
    lines = [HEADER, "// {second byte, count, partner or start in jitai_triple, group flag, 0}, sorted by code.",
             "const JitaiSecond jitai_second[672] = {"]
    for i, (code, _kind, count, link, group, comment) in enumerate(rows):
        lines.append(f"    {{0x{code & 0xFF:02X}, {count}, 0x{link:04X}, {group}, 0}},  // {i} 0x{code:04X} {comment}")
    lines += ["};", "", "// {high byte, first jitai_second row}; the closing row holds the end.",
              "const JitaiFirst jitai_first[44] = {"]
    for high, index in first:
        lines.append(f"    {{0x{high:02X}, {index}}},")
    lines += ["};", f"const int jitai_first_count = {len(first)};", "",
              "const std::uint16_t jitai_triple[50] = {"]
    for i, (code, ch) in enumerate(triple):
        lines.append(f"    0x{code:04X},  // {i} {ch}")
    lines += ["};", ""]
    (folder / "ItaijiTables.inc").write_text("\n".join(lines), encoding="utf-8")


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "lantrex/base/tables")
    folder.mkdir(parents=True, exist_ok=True)
    write_kana(folder)
    write_itaiji(folder)


if __name__ == "__main__":
    main()
