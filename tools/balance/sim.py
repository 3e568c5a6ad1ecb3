#!/usr/bin/env python3
"""Balance check of the shipped tables: plays a greedy idle player through several days.

Reads assets/Data (or --data DIR) and prints when each profit item opens, each transmigration, the
level progress of the chapters, the power total and the largest large-number weight reached, so that a
table change can be judged before it ships. It models the economy with the same formulas as the game
(prices, cycles, targets, strengthen, transmigration, achievements' income and power factors, level
battles with restraint and parries), but plays with full knowledge and without cards, diamonds or ads
except the offline-income video. It is a rough guide, not a test.

    python3 tools/balance/sim.py [--days 7] [--profile casual|active] [--seed 1] [--log]
"""
import argparse
import json
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_DATA = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Data"))


def read_table(data, name):
    with open(os.path.join(data, name + ".json"), encoding="utf-8") as f:
        text = f.read()
    pieces = text.split("\n")
    rows = []
    for piece in pieces[1:-1]:
        end = piece.rfind("}")
        rows.append(json.loads(piece[: end + 1]))
    return rows


def bignum(pair):
    return pair[0] * 1000.0 ** pair[1]


def bigtext(text):
    m, w = text.split("#")
    return float(m) * 1000.0 ** float(w)


def weight_of(x):
    w = 0
    while x >= 1000:
        x /= 1000
        w += 1
    return w


class Game:
    def __init__(self, data, seed):
        self.rng = random.Random(seed)
        self.profits = read_table(data, "upgrade")
        self.glob = {r["key"]: r["param1"] for r in read_table(data, "global")}
        trows = read_table(data, "target")
        self.targets = [[] for _ in range(11)]
        for row in trows:
            for k in range(11):
                if f"camp{k}" in row:
                    self.targets[k].append(row[f"camp{k}"])
        self.invest = read_table(data, "invest")
        self.caps = {r["id"]: bigtext(r["param"]) for r in read_table(data, "reincarnated")}
        self.chapters = read_table(data, "chapter")
        self.monsters = {r["id"]: r for r in read_table(data, "monster")}
        self.achiv = read_table(data, "achiv")
        self.wanted = read_table(data, "wanted")
        n = len(self.profits)
        self.n = n
        self.level = [0] * n
        self.cost = [0.0] * n
        self.extra = [1.0] * n
        self.accel = [1.0] * n
        self.epower = [0] * n
        self.bought_levels = [0] * n
        self.tdone = [[False] * len(self.targets[k]) for k in range(11)]
        self.finished_targets = 0
        self.invest_bought = [False] * len(self.invest)
        self.strengthen_count = 0
        self.gold = bigtext(self.glob["initialGold"])
        self.total = self.gold
        self.honor = 0.0
        self.trans_gold = bigtext(self.glob["cashForReincarnated1"])
        self.trans_rate = 1.0
        self.trans_count = 0
        self.trans_done = 0
        self.trans_time = -1e18
        self.levelid = 0
        self.kills = 0
        self.diamonds = 0
        self.max_weight = 0
        self.log = []
        self.battles = True
        self.ach_bonus_cached = {i: 0.0 for i in range(len(self.achiv))}
        self.last_power = 0
        self.now = 8 * 3600.0
        self.day = 0
        # item 0 opens at level 1 on a new game
        self.level[0] = 1
        self.cost[0] = bignum(self.profits[0]["unlock"])
        self.check_targets(0)

    # ---- formulas of the profit item ----
    def cycle(self, k):
        return self.profits[k]["initialSpeed"] / self.accel[k]

    def ach_level(self, row, value):
        lv = 0
        for g in row["goalUp"]:
            if value >= g:
                lv += 1
        return lv

    def ach_value(self, row):
        t = row["type"]
        if t == 1012:  # lifetime gold against 1000^goal
            return weight_of(self.total) if self.total >= 1 else 0
        if t == 1004:
            return self.finished_targets
        if t == 1005:
            return self.strengthen_count
        if t == 1018:
            return self.trans_done
        if t == 1001:
            return self.bought_levels[int(row["param"])]
        if t == 1019:
            return self.power_total()
        if t == 1003:
            return self.kills
        return 0

    def ach_bonus(self, idx):
        row = self.achiv[idx]
        if row["type"] == 1007:  # chapters finished: the goal is a chapter number
            ch_done = 0
            for c in self.chapters:
                if c["id"] < self.levelid:
                    ch_done = c["chapter"][0] - (0 if self.is_last_of_chapter(c["id"]) else 1)
            lv = sum(1 for g in row["goalUp"] if ch_done >= g)
        else:
            lv = self.ach_level(row, self.ach_value(row))
        return row["awardUp"][lv - 1] if lv >= 1 else 0.0

    def is_last_of_chapter(self, cid):
        if cid + 1 >= len(self.chapters):
            return True
        return self.chapters[cid + 1]["chapter"][0] != self.chapters[cid]["chapter"][0]

    def ach_income(self):
        return 1.0 + sum(self.ach_bonus(i) for i in (3, 4, 5, 9, 22, 27, 28, 29))

    # the own and the shared achievement row of each profit item's power factor
    OWN = {0: (24, 26), 1: (0, 2), 2: (12, 14), 3: (19, 20), 4: (6, 8),
           5: (25, 26), 6: (1, 2), 7: (13, 14), 8: (18, 20), 9: (7, 8)}

    def ach_power(self, k):
        own, shared = self.OWN[k]
        return 1.0 + self.ach_bonus_cached[own] + self.ach_bonus_cached[shared]

    def income(self, k, ach=None):
        if self.level[k] == 0:
            return 0.0
        ach = self.ach_income() if ach is None else ach
        p = self.profits[k]
        return bignum(p["outputUp"]) * self.level[k] * self.extra[k] * ach / self.cycle(k)

    def income_total(self):
        ach = self.ach_income()
        return sum(self.income(k, ach) for k in range(self.n))

    def base_power(self, k):
        L = self.level[k]
        if L == 0:
            return 0
        p = self.profits[k]["initialPower"]
        if L == 1:
            return p
        return p + int((L - 1) ** 0.38 * 227)

    def cur_power(self, k):
        b = self.base_power(k)
        t = self.trans_rate ** 0.03
        return int(t * b + self.epower[k] + self.ach_power(k) * b)

    def refresh_ach_power(self):
        self.ach_bonus_cached = {}
        for i in (0, 1, 6, 7, 12, 13, 18, 19, 24, 25, 2, 8, 14, 20, 26):
            row = self.achiv[i]
            if row["type"] == 1019:
                # power achievements read the total, which needs the other factors: take last value
                lv = self.ach_level(row, self.last_power)
                self.ach_bonus_cached[i] = row["awardUp"][lv - 1] if lv >= 1 else 0.0
            else:
                self.ach_bonus_cached[i] = self.ach_bonus(i)

    def power_total(self):
        return sum(self.cur_power(k) for k in range(self.n))

    def team(self):
        ps = sorted((self.cur_power(k), k) for k in range(self.n) if self.level[k] > 0)
        ps.reverse()
        return ps

    # ---- purchases ----
    def price(self, k, n):
        r = self.profits[k]["levelUp"]
        return self.cost[k] * (r ** n - 1) * r / (r - 1)

    def next_target(self, k):
        for j, row in enumerate(self.targets[k]):
            if not self.tdone[k][j]:
                return j, row
        return None, None

    def buy_levels(self, k, n):
        r = self.profits[k]["levelUp"]
        cost = self.price(k, n)
        self.gold -= cost
        self.cost[k] *= r ** n
        self.level[k] += n
        self.bought_levels[k] += n
        self.check_targets(k)

    def grant_income(self, k, mult, prate):
        self.extra[k] *= mult
        self.epower[k] += int(self.base_power(k) * prate)

    def check_targets(self, k):
        L = self.level[k]
        for j, row in enumerate(self.targets[k]):
            if self.tdone[k][j]:
                continue
            if row[0] > L:
                break
            tgt = int(row[1])
            if row[2] == 1:
                self.grant_income(tgt, row[3], row[6])
            else:
                self.accel[tgt] *= row[3]
            self.tdone[k][j] = True
            self.finished_targets += 1
        lst = self.targets[10]
        for j, row in enumerate(lst):
            if self.tdone[10][j]:
                continue
            if any(self.level[i] < row[0] for i in range(self.n)):
                break
            for i in range(self.n):
                if row[2] == 1:
                    self.grant_income(i, row[3], row[4])
                else:
                    self.accel[i] *= row[3]
            self.tdone[10][j] = True
            self.finished_targets += 1

    def shown_invest(self):
        out = []
        for i, row in enumerate(self.invest):
            if not self.invest_bought[i]:
                out.append(i)
                if len(out) == 10:
                    break
        return out

    def options(self):
        ach = self.ach_income()
        incs = [self.income(k, ach) for k in range(self.n)]
        total = sum(incs)
        opts = []
        nopen = sum(1 for L in self.level if L > 0)
        if nopen < self.n:
            k = nopen
            p = self.profits[k]
            # judge an unlock by the item's first target: open it and buy up to that level
            per = bignum(p["outputUp"]) * self.extra[k] * ach / self.cycle(k)
            u = bignum(p["unlock"])
            first = self.targets[k][0] if self.targets[k] else [1, k, 1, 1]
            n = max(1, int(first[0]) - 1)
            r = p["levelUp"]
            cost = u + u * (r ** n - 1) * r / (r - 1)
            gain = per * (n + 1) * first[3]
            # players open a new item as soon as they can pay for it
            opts.append((0.0 if u <= self.gold else cost / (gain + 1e-9), u, ("unlock", k)))
        for k in range(self.n):
            if self.level[k] == 0:
                continue
            per = incs[k] / self.level[k]
            c1 = self.price(k, 1)
            opts.append((c1 / per, c1, ("lv", k, 1)))
            j, row = self.next_target(k)
            if row is not None:
                n = int(row[0]) - self.level[k]
                if 1 < n <= 2000:
                    c = self.price(k, n)
                    after = per * (self.level[k] + n)
                    gain = per * n + after * (row[3] - 1)
                    opts.append((c / gain, c, ("lv", k, n)))
        for i in self.shown_invest():
            row = self.invest[i]
            c = bignum(row["amount"])
            comp, typ, parm = row["compId"], row["type"], row["parm"]
            if typ == 1:
                g = total * (parm - 1) if comp >= self.n else incs[comp] * (parm - 1)
            elif typ == 2:
                g = (total if comp >= self.n else incs[comp]) * 0.4
            else:
                g = total * 0.08
            if g > 0:
                opts.append((c / g, c, ("inv", i)))
        opts.sort(key=lambda o: o[0])
        return opts

    def spend(self):
        bought = 0
        while bought < 200:
            opts = self.options()
            if not opts:
                return
            ratio, cost, act = opts[0]
            if cost > self.gold:
                return
            if act[0] == "unlock":
                k = act[1]
                self.gold -= cost
                self.level[k] = 1
                self.cost[k] = cost
                self.check_targets(k)
                self.log.append((self.now, f"open item {k}"))
            elif act[0] == "lv":
                self.buy_levels(act[1], act[2])
            else:
                i = act[1]
                row = self.invest[i]
                self.gold -= cost
                self.invest_bought[i] = True
                self.strengthen_count += 1
                comp = row["compId"]
                items = range(self.n) if comp >= self.n else [comp]
                for k in items:
                    if row["type"] == 1:
                        self.extra[k] *= row["parm"]
                    elif row["type"] == 2:
                        if self.cost[k] > 0:
                            self.cost[k] = max(1.0, self.cost[k] * (1 - row["parm"]))
                if row["type"] == 3:
                    self.honor *= row["parm"] + 1
            bought += 1

    # ---- transmigration ----
    def try_transmigrate(self, video):
        cd = float(self.glob["reincarnatedCD"])
        if self.total < self.trans_gold or self.now - self.trans_time < cd and self.trans_count != 0:
            return
        n_entries = len(self.glob["cashCDperMinute"].split("#"))
        get = math.sqrt(self.total / 1e12) * (self.trans_count + 1)
        cap_row = self.trans_count if self.trans_count <= 10 else len(self.caps) - 1
        cap = self.caps[min(cap_row, len(self.caps) - 1)]
        rate = cap if self.honor == 0 else min(cap, (get + self.honor) / self.honor)
        m = rate * (float(self.glob["reincarnatedADs"]) if video else 1)
        c = self.trans_count + 1
        if c >= n_entries:
            c = n_entries - 1
        self.trans_count = c + 1
        for k in range(self.n):
            self.extra[k] *= m
        self.trans_rate += m
        self.honor += get
        self.trans_gold = self.total * float(self.glob["cashForReincarnated2"])
        self.trans_time = self.now
        self.trans_done += 1
        self.log.append((self.now, f"transmigration {self.trans_done}: x{m:.2f}"))

    # ---- level battles ----
    def restrain(self, pk, mid):
        a = self.profits[pk]["attr"]
        m = self.monsters[mid]["attrId"]
        if m == a + 1 or (a == 4 and m == 0):
            return 0
        if a == m + 1 or (m == 4 and a == 0):
            return 1
        return 2

    def battle(self, chapter):
        team = self.team()[:5]
        if len(team) < 5:
            return False
        players = [[v, k] for v, k in team]
        enemies = [[m[1], m[0]] for m in chapter["monster"]]
        block = float(self.glob["Block1"])
        while True:
            n = min(len(players), len(enemies))
            for i in range(n):
                p, e = players[i], enemies[i]
                if p[0] <= 0 or e[0] <= 0:
                    continue
                r = self.restrain(p[1], e[1])
                d0, p0 = e[0], p[0]

                def parry(att, dmg, on):
                    if not on:
                        return 0.0
                    return min(0.5, max(0.05, 0.75 - 0.5 * dmg / att))
                ap = self.rng.random() < parry(p0, d0, r == 0)
                dp = self.rng.random() < parry(d0, p0, r == 1)
                e[0] = max(0, e[0] - (int((1 - block) * p0) if dp else p0))
                p[0] = max(0, p[0] - (int(d0 * (1 - block)) if ap else d0))
                if all(q[0] <= 0 for q in players):
                    return False
                if all(q[0] <= 0 for q in enemies):
                    return True
            players = [q for q in players if q[0] > 0]
            enemies = [q for q in enemies if q[0] > 0]

    def try_levels(self):
        tries = 0
        while self.levelid < len(self.chapters) and tries < 3:
            ch = self.chapters[self.levelid]
            enemy = sum(m[1] for m in ch["monster"])
            if sum(v for v, k in self.team()[:5]) < enemy * 0.85:
                return
            tries += 1
            if not self.battle(ch):
                continue
            award = ch["award"]
            kind = int(award[0])
            if kind == 0:
                self.gold += self.income_total() * award[1]
                self.total += self.income_total() * award[1]
            elif kind == 1:
                self.diamonds += int(award[1])
            elif kind == 2:
                for k in range(self.n):
                    self.extra[k] *= award[1]
            elif kind == 3:
                for k in range(self.n):
                    self.epower[k] += int(self.base_power(k) * award[1])
            self.log.append((self.now, f"level {self.levelid} ({ch['chapter'][0]}-{ch['chapter'][1]}) won,"
                                       f" enemy {enemy}, team {sum(v for v, k in self.team()[:5])}"))
            self.levelid += 1
            tries = 0

    def boss_damage(self):
        """Expected damage of one boss attempt with steady tapping (bar around half full)."""
        team = [v for v, k in self.team()[:5]]
        if len(team) < 5:
            return 0
        dmg = 0.0
        for _ in range(20):
            order = list(range(5))
            self.rng.shuffle(order)
            for death_rank, i in enumerate(order):
                life = 3.0 * (death_rank + 1)
                gap = self.rng.uniform(1, 3)
                hits = max(0, int((life - 1) // gap))
                dmg += hits * team[i] * 1.5
        return dmg / 20

    def try_bosses(self):
        # one attempt per session on the lowest live bounty (damage carries over)
        if not hasattr(self, "boss_hp"):
            self.boss_hp = [w["hp"] for w in self.wanted]
        for i, w in enumerate(self.wanted):
            if self.boss_hp[i] > 0:
                self.boss_hp[i] -= self.boss_damage()
                if self.boss_hp[i] <= 0:
                    self.kills += 1
                    self.diamonds += w["award"][0]
                    self.log.append((self.now, f"bounty {i} killed (hp {w['hp']})"))
                return

    # ---- time ----
    def produce(self, seconds):
        g = self.income_total() * seconds
        self.gold += g
        self.total += g

    def track(self):
        self.max_weight = max(self.max_weight, weight_of(max(self.gold, self.total)))

    def play(self, seconds, video):
        end = self.now + seconds
        step = 2.0
        next_boss = self.now
        while self.now < end:
            self.refresh_ach_power()
            self.produce(step)
            self.now += step
            self.spend()
            self.try_transmigrate(video)
            if int(self.now) % 30 == 0 and self.battles:
                self.try_levels()
            if self.now >= next_boss and self.battles:
                self.try_bosses()
                next_boss = self.now + 1800
            self.last_power = self.power_total()
            self.track()

    def away(self, seconds):
        cap = float(self.glob["offlineIncomeMax"])
        self.refresh_ach_power()
        self.produce(min(seconds, cap) * float(self.glob["offlineIncomeAd"]))
        self.now += seconds
        self.track()
        day = int(self.now // 86400)
        if day != self.day:
            self.day = day
            self.trans_count = 0


def fmt_time(t):
    d = int(t // 86400)
    h = int(t % 86400 // 3600)
    m = int(t % 3600 // 60)
    return f"d{d} {h:02d}:{m:02d}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--data", default=DEFAULT_DATA)
    ap.add_argument("--days", type=int, default=7)
    ap.add_argument("--profile", choices=["casual", "active"], default="casual")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--log", action="store_true", help="print every event")
    ap.add_argument("--no-battles", action="store_true", help="economy alone: no level battles or bounties")
    a = ap.parse_args()
    g = Game(a.data, a.seed)
    g.battles = not a.no_battles
    # casual: a long first session, then four sessions a day; active: eight sessions a day
    if a.profile == "casual":
        day_plan = [(8.0, 0.5), (12.5, 0.5), (19.0, 1.0), (22.5, 0.5)]
        first = 2.0
    else:
        day_plan = [(h, 0.75) for h in (7, 9, 11, 13, 15, 17, 19, 21)]
        first = 3.0
    played = 0.0
    g.play(first * 3600, True)
    played += first * 3600
    t_clock = 8 * 3600 + first * 3600
    for day in range(a.days):
        for start, hours in day_plan:
            s = day * 86400 + start * 3600
            if day == 0 and s < t_clock:
                continue
            g.away(s - t_clock)
            g.play(hours * 3600, True)
            played += hours * 3600
            t_clock = s + hours * 3600
        tg = g.total
        print(f"day {day + 1}: played {played / 3600:.1f} h, items open {sum(1 for L in g.level if L > 0)},"
              f" levels {g.level}, lifetime gold 1e{math.log10(tg):.1f} (weight {weight_of(tg)}),"
              f" transmigrations {g.trans_done}, chapter levels cleared {g.levelid}, power {g.power_total()}"
              f" (team {sum(v for v, k in g.team()[:5])}),"
              f" bounties {g.kills}, strengthen {g.strengthen_count}, targets {g.finished_targets},"
              f" income factor {g.ach_income():.2f}")
    print(f"largest weight reached: {g.max_weight}")
    for t, what in g.log:
        if a.log or what.startswith("open") or what.startswith("transmigration 1:") or "bounty" in what:
            print(f"  {fmt_time(t)} {what}")


if __name__ == "__main__":
    main()
