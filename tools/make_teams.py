#!/usr/bin/env python3
"""Writes the team files and player files of resources/ from the tables below.

The fixtures of every team are taken from the schedule strings in modes/schedules.h, so the files always
agree with the schedules the game plays. Player names are invented from syllables with a fixed seed, so a run
gives the same files every time. Run from anywhere: python3 tools/make_teams.py
"""
import random
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
RES = ROOT / "resources"

# Bowling kinds of the player editor: (bowlingType, left-arm style, right-arm style).
PACE = ("0", "Left Arm Medium Fast", "Right Arm Medium Fast")
WRIST = ("2", "Slow left-arm orthodox", "Legbreak googly")
FINGER = ("1", "Left Arm offbreak", "Right Arm offbreak")
MEDIUM = ("3", "Medium Pace", "Medium Pace")

# One squad shape per team, by batting position: (bowling kind or None). Keeper at 4, captain varies.
# Seven positions bowl in the first shape, six and five in the others, so every team has 5 to 7 bowlers.
SHAPES = [
    [None, None, None, MEDIUM, None, FINGER, MEDIUM, WRIST, PACE, PACE, PACE],
    [None, None, None, None, None, FINGER, WRIST, PACE, PACE, PACE, MEDIUM],
    [None, None, MEDIUM, None, None, None, FINGER, PACE, WRIST, PACE, PACE],
    [None, None, None, None, None, None, WRIST, PACE, FINGER, PACE, PACE],
]

# World Cup sides by team index. Group and index follow the schedule's group table; the ranking (also the
# strength figure, lower is stronger) puts the six weakest sides at indices 10 to 15.
WORLD_CUP = [
    # index: name, code, ranking, shirt, trim
    ("INDIA", "IND", 1, "#1C4FA0", "#F28C28"),
    ("ENGLAND", "ENG", 3, "#1B2A6B", "#D7263D"),
    ("NEW ZEALAND", "NZ", 5, "#101010", "#C8C8C8"),
    ("SRI LANKA", "SL", 7, "#1E3A8A", "#F4C430"),
    ("AUSTRALIA", "AUS", 2, "#F4C430", "#0B5D3B"),
    ("SOUTH AFRICA", "RSA", 4, "#0B6E3F", "#F2C200"),
    ("PAKISTAN", "PAK", 6, "#0A6B2D", "#E8E8E8"),
    ("WEST INDIES", "WI", 8, "#7A1230", "#F2B705"),
    ("BANGLADESH", "BAN", 9, "#0B6E4F", "#D62828"),
    ("AFGHANISTAN", "AFG", 10, "#1F5AA6", "#D7263D"),
    ("IRELAND", "IRE", 11, "#3A9D23", "#1C3F94"),
    ("ZIMBABWE", "ZIM", 13, "#D62828", "#F2C200"),
    ("NETHERLANDS", "NED", 12, "#F26B1D", "#1C3F94"),
    ("SCOTLAND", "SCO", 15, "#4B2C83", "#F2F2F2"),
    ("NEPAL", "NEP", 14, "#1C3F94", "#D62828"),
    ("UNITED ARAB EMIRATES", "UAE", 16, "#B22222", "#0B6E3F"),
]

# National leagues: invented franchises, strongest first (the strength figure is the position plus one).
NPL_INDIA = [
    ("KAVERI KITES", "KAV", "#0E7C86", "#F6C744"),
    ("THAR THUNDERCATS", "THR", "#C1440E", "#2B2B2B"),
    ("MALABAR MONSOONS", "MAL", "#1B6F3A", "#E9D8A6"),
    ("VINDHYA VIPERS", "VIN", "#5B2A86", "#C9F227"),
    ("NARMADA NOMADS", "NAR", "#0B4F8C", "#F28C28"),
    ("KONKAN CYCLONES", "KON", "#00897B", "#FFFFFF"),
    ("GANGA GLIDERS", "GAN", "#F2B705", "#1C3F94"),
    ("NILGIRI NIGHTJARS", "NIL", "#263238", "#80CBC4"),
    ("ARAVALLI ARCHERS", "ARA", "#8D1B3D", "#F4D35E"),
    ("BRAHMAPUTRA BISONS", "BRA", "#4E342E", "#FFB300"),
]
NPL_PAK = [
    ("INDUS FALCONS", "IFA", "#0A6B2D", "#F2C200"),
    ("KARAKORAM MARKHORS", "KMA", "#37474F", "#E0E0E0"),
    ("SINDH SCORPIONS", "SSC", "#B71C1C", "#212121"),
    ("POTOHAR PANTHERS", "PPA", "#311B92", "#FFD54F"),
    ("CHOLISTAN CAMELS", "CCA", "#E65100", "#004D40"),
]
NPL_AUS = [
    ("CORAL COAST COCKATOOS", "CCC", "#F5F5F5", "#FFB300"),
    ("TASMAN TIDES", "TAS", "#01579B", "#4FC3F7"),
    ("MURRAY MAGPIES", "MUR", "#212121", "#FAFAFA"),
    ("KIMBERLEY CROCS", "KIM", "#33691E", "#C5E1A5"),
    ("NULLARBOR DINGOES", "NUL", "#BF360C", "#FFCC80"),
    ("GIPPSLAND GALAHS", "GIP", "#AD1457", "#B0BEC5"),
    ("PILBARA QUOLLS", "PIL", "#6D4C41", "#FFAB40"),
    ("OUTBACK EMUS", "OUT", "#827717", "#3E2723"),
]

# Syllables for invented names; the mix of pools is picked by team so squads sound alike within a team.
POOLS = {
    "south_asia": (["Ar", "Vi", "Ka", "Ra", "Sa", "De", "Ni", "Pra", "Ha", "Ma", "Ta", "Su", "Ja", "Ve"],
                   ["ran", "esh", "vin", "dra", "nav", "lok", "mit", "jay", "ket", "rav", "neel", "tosh"],
                   ["Kar", "Val", "Ram", "Shen", "Pad", "Gor", "Nal", "Mah", "Dev", "Tal", "Bhu", "Sar"],
                   ["wal", "ekar", "ande", "ath", "ikar", "oor", "aran", "iya", "ani", "ude", "apa"]),
    "british": (["Al", "Bren", "Cor", "Dal", "Ed", "Fen", "Gar", "Hal", "Jas", "Mer", "Ros", "Tam"],
                ["den", "ric", "wyn", "ton", "mer", "ley", "ric", "lan", "by", "ford"],
                ["Ash", "Brad", "Cul", "Dun", "Fair", "Hol", "Kes", "Lang", "Mor", "Pen", "Thorn", "Wick"],
                ["worth", "ley", "ridge", "stow", "mere", "by", "croft", "well", "ham", "fold"]),
    "islands": (["Ke", "Ma", "Ta", "Jo", "Da", "Re", "Shi", "Ty", "La", "Mar", "Kel", "Da"],
                ["von", "rell", "shon", "mar", "rick", "quan", "ron", "deon", "lon"],
                ["Bram", "Cas", "Hol", "Jos", "Mack", "Nor", "Pel", "Quin", "Rud", "St", "Wen"],
                ["ton", "well", "ford", "ley", "ville", "more", "ridge", "aine", "ett"]),
    "southern": (["Ja", "Mi", "Sto", "Ru", "Wes", "Bar", "Cal", "Dre", "Fin", "Lo", "Te", "Ni"],
                 ["co", "ke", "ne", "ley", "ran", "den", "lan", "ric", "tus"],
                 ["Ver", "Bo", "Kru", "Mal", "Nel", "Pie", "Rou", "Stey", "Van", "Wes", "Hoek"],
                 ["mark", "sen", "ger", "ster", "dorp", "nier", "berg", "els", "kamp", "hout"]),
}


def schedules():
    text = (ROOT / "modes" / "schedules.h").read_text()
    found = {}
    for name in ("NPLIndiaSchedule", "NplPakistanSchedule", "NPLAustraliaSchedule", "WCSchedule"):
        body = re.search(name + r"\s*=\s*((?:\s*\"[^\"]*\")+);", text).group(1)
        found[name] = "".join(re.findall(r"\"([^\"]*)\"", body))
    groups = re.search(r"WCGroupDetails\s*=\s*\{([^}]*)\}", text).group(1)
    found["groups"] = re.findall(r"\"([AB])\"", groups)
    return found


def opponents(schedule, team):
    out = []
    for match in schedule.split("&", 1)[1].split("|"):
        pair = match.split("!")[-1]
        a, b = (int(x) for x in pair.split("-"))
        if a == team:
            out.append(b)
        elif b == team:
            out.append(a)
    return out


class Names:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.used = set()

    def make(self, pool):
        first_a, first_b, last_a, last_b = POOLS[pool]
        while True:
            first = self.rng.choice(first_a) + self.rng.choice(first_b)
            last = self.rng.choice(last_a) + self.rng.choice(last_b)
            name = f"{first} {last}"
            if len(name) <= 12 and name not in self.used:
                self.used.add(name)
                return name


def squad(names, pool, team_number, rng):
    shape = SHAPES[team_number % len(SHAPES)]
    captain = [0, 2, 3, 1, 5][team_number % 5]
    players = []
    order = 0
    for position, kind in enumerate(shape):
        bat = "L" if rng.random() < 0.3 else "R"
        attrs = [("name", names.make(pool)), ("battingHand", bat)]
        if kind:
            order += 1
            arm = "L" if (kind in (PACE, FINGER) and rng.random() < 0.3) or kind == WRIST and rng.random() < 0.4 \
                else "R"
            rank, left, right = kind
            attrs += [("bowlingHand", arm), ("bowlingStyle", left if arm == "L" else right),
                      ("bowlingType", rank), ("bowlingOrder", str(order))]
        else:
            attrs += [("bowlingHand", ""), ("bowlingStyle", ""), ("bowlingType", "")]
        if position == 4:
            attrs.append(("isKeeper", "1"))
        if position == captain:
            attrs.append(("isCaptain", "1"))
        players.append(attrs)
    return players


def tag(name, attrs, empty=False):
    inner = "".join(f' {k}="{v}"' for k, v in attrs)
    return f"<{name}{inner}{'/' if empty else ''}>"


def player_file(teams):
    """teams: list of (name, code, ranking, players)."""
    lines = ["<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<!-- Written by tools/make_teams.py -->",
             "<cricket>", "  <schedule>", "    <League>"]
    for name, code, ranking, players in teams:
        lines.append("      " + tag("team", [("name", name), ("abbrevation", code), ("ranking", str(ranking))]))
        lines.append("        <PlayerDetails>")
        for attrs in players:
            lines.append("          " + tag("player", attrs, empty=True))
        lines.append("        </PlayerDetails>")
        lines.append("      </team>")
    lines += ["    </League>", "  </schedule>", "</cricket>", ""]
    return "\n".join(lines)


def team_file(teams, schedule, groups=None):
    """teams: list of (name, code, ranking, shirt, trim)."""
    lines = ["<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<!-- Written by tools/make_teams.py -->", "<cricket>"]
    for index, (name, code, ranking, shirt, trim) in enumerate(teams):
        attrs = [("name", name)]
        if groups:
            attrs.append(("group", groups[index]))
        attrs += [("abbr", code), ("ranking", str(ranking)), ("id", str(ranking)), ("shirt", shirt),
                  ("trim", trim)]
        lines.append("  " + tag("team", attrs))
        for opponent in opponents(schedule, index):
            lines.append(f"    <match>{opponent}</match>")
        lines.append("  </team>")
    lines += ["</cricket>", ""]
    return "\n".join(lines)


def write(name, text):
    path = RES / (name + ".xml")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


WC_POOLS = {"IND": "south_asia", "PAK": "south_asia", "SL": "south_asia", "BAN": "south_asia",
            "AFG": "south_asia", "NEP": "south_asia", "UAE": "south_asia", "WI": "islands",
            "RSA": "southern", "ZIM": "southern", "NED": "southern"}


def main():
    found = schedules()
    names = Names(20261223)
    rng = random.Random(7)

    wc_squads = []
    for number, (name, code, ranking, _, _) in enumerate(WORLD_CUP):
        players = squad(names, WC_POOLS.get(code, "british"), number, rng)
        wc_squads.append((name, code, ranking, players))
    write("XML/GameMode/WorldCupSeries", team_file(WORLD_CUP, found["WCSchedule"], found["groups"]))
    write("WorldCupSchedule", player_file(wc_squads))
    for entry in wc_squads:
        write("XML/Test/" + entry[1], player_file([entry]))

    leagues = [("XML/GameMode/NplIndia", "XML/Teams/CHE", NPL_INDIA, found["NPLIndiaSchedule"], "south_asia"),
               ("XML/GameMode/NplPak", "XML/Teams/PAK", NPL_PAK, found["NplPakistanSchedule"], "south_asia"),
               ("XML/GameMode/NplAus", "XML/Teams/AUS", NPL_AUS, found["NPLAustraliaSchedule"], "british")]
    for team_name, player_name, teams, schedule, pool in leagues:
        ranked = [(n, c, i + 1, s, t) for i, (n, c, s, t) in enumerate(teams)]
        write(team_name, team_file(ranked, schedule))
        squads = [(n, c, r, squad(names, pool, number + 3, rng)) for number, (n, c, r, _, _) in enumerate(ranked)]
        write(player_name, player_file(squads))


if __name__ == "__main__":
    main()
