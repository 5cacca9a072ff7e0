#!/usr/bin/python3
"""Differential test of the iCalendar recurrence engine against python3-dateutil.

Generates random recurring events limited to the rule features that both sides define the
same way, writes them as .ics batches, runs pondrel-ics-dump on each batch and compares every
occurrence (UID, start and end) with what dateutil's rruleset gives for the same window.

Left out on purpose, because the engine defines them differently and fixed examples cover
them: BYSETPOS/BYWEEKNO/BYYEARDAY/BYHOUR/BYMINUTE/BYSECOND and sub-daily frequencies (rule not
used), ordinals on DAILY/WEEKLY BYDAY or next to BYMONTHDAY (ignored), BYDAY lists that mix
numbered and plain weekdays (dateutil intersects them, the engine joins them), YEARLY with BYDAY or
BYMONTHDAY but no BYMONTH (not used / start month only), WEEKLY BYMONTHDAY without BYDAY
(dateutil drops the start's weekday), UNTIL given as a date (end of that
day) and local times inside daylight-saving changes.

Usage: ics_dateutil_differential.py PONDREL-ICS-DUMP [--seed N] [--rules-per-zone N]
"""

import argparse
import datetime as dt
import os
import random
import subprocess
import sys
import tempfile

try:
    from dateutil import rrule, tz
except ImportError:
    print("python3-dateutil is missing (Debian package python3-dateutil)", file=sys.stderr)
    sys.exit(1)

ZONES = ["UTC", "America/New_York", "Europe/Berlin", "Australia/Sydney"]
WEEKDAYS = ["MO", "TU", "WE", "TH", "FR", "SA", "SU"]
DATEUTIL_WEEKDAYS = [rrule.MO, rrule.TU, rrule.WE, rrule.TH, rrule.FR, rrule.SA, rrule.SU]
FREQS = {"DAILY": rrule.DAILY, "WEEKLY": rrule.WEEKLY, "MONTHLY": rrule.MONTHLY, "YEARLY": rrule.YEARLY}
BATCH = 100
UTC = dt.timezone.utc


def ics_local(moment):
    return moment.strftime("%Y%m%dT%H%M%S")


def ics_utc(moment):
    return moment.astimezone(UTC).strftime("%Y%m%dT%H%M%SZ")


def unix(moment):
    return int(moment.timestamp())


class Case:
    """One random event: its VEVENT text and its dateutil rruleset."""

    def __init__(self, rng, uid, zone_name, window_from, window_to):
        self.uid = uid
        zone = tz.gettz(zone_name)
        self.all_day = rng.random() < 0.15
        freq = rng.choice(list(FREQS))
        parts = ["FREQ=" + freq]
        kwargs = {}

        # Starts from about eight years before the window to inside it, at hours clear of
        # daylight-saving changes.
        offset_days = rng.choice([rng.randint(-2900, 0), rng.randint(-400, 0), rng.randint(-60, 30)])
        day = (window_from + dt.timedelta(days=offset_days)).date()
        if self.all_day:
            start = dt.datetime(day.year, day.month, day.day, tzinfo=zone)
        else:
            start = dt.datetime(day.year, day.month, day.day, rng.randint(5, 23), rng.choice([0, 15, 30, 45]), 0,
                                tzinfo=zone)
        self.start = start
        self.length = dt.timedelta(days=1) if self.all_day else dt.timedelta(minutes=rng.choice([0, 30, 60, 90]))

        interval = rng.choice([1, 1, 1, 2, 3, 4, 7])
        if interval != 1 or rng.random() < 0.2:
            parts.append("INTERVAL=%d" % interval)
        kwargs["interval"] = interval

        by_month = sorted(rng.sample(range(1, 13), rng.randint(1, 4))) if rng.random() < 0.3 else []
        by_month_day = []
        by_day = []
        if freq == "DAILY":
            if rng.random() < 0.4:
                by_day = [(None, d) for d in rng.sample(range(7), rng.randint(1, 5))]
            if rng.random() < 0.15:
                by_month_day = self.month_days(rng)
        elif freq == "WEEKLY":
            if rng.random() < 0.7:
                by_day = [(None, d) for d in rng.sample(range(7), rng.randint(1, 4))]
            # Without BYDAY the engine keeps the start's weekday while dateutil would take
            # any weekday, so BYMONTHDAY comes only with BYDAY here.
            if by_day and rng.random() < 0.15:
                by_month_day = self.month_days(rng)
        elif freq == "MONTHLY":
            choice = rng.random()
            if choice < 0.35:
                by_month_day = self.month_days(rng)
                if rng.random() < 0.3:
                    by_day = [(None, d) for d in rng.sample(range(7), rng.randint(1, 4))]
            elif choice < 0.8:
                by_day = self.weekday_list(rng)
        else:
            if by_month or rng.random() < 0.6:
                by_month = by_month or sorted(rng.sample(range(1, 13), rng.randint(1, 3)))
                choice = rng.random()
                if choice < 0.3:
                    by_day = self.weekday_list(rng)
                elif choice < 0.6:
                    by_month_day = self.month_days(rng)
                    if rng.random() < 0.3:
                        by_day = [(None, d) for d in rng.sample(range(7), rng.randint(1, 3))]

        if by_month:
            parts.append("BYMONTH=" + ",".join(map(str, by_month)))
            kwargs["bymonth"] = by_month
        if by_month_day:
            parts.append("BYMONTHDAY=" + ",".join(map(str, by_month_day)))
            kwargs["bymonthday"] = by_month_day
        if by_day:
            parts.append("BYDAY=" + ",".join(("%+d" % n if n else "") + WEEKDAYS[d] for n, d in by_day))
            kwargs["byweekday"] = [DATEUTIL_WEEKDAYS[d](n) if n else DATEUTIL_WEEKDAYS[d] for n, d in by_day]
        if rng.random() < 0.3:
            wkst = rng.randrange(7)
            parts.append("WKST=" + WEEKDAYS[wkst])
            kwargs["wkst"] = wkst

        end_kind = rng.random()
        if end_kind < 0.3:
            count = rng.randint(1, 400)
            parts.append("COUNT=%d" % count)
            kwargs["count"] = count
        elif end_kind < 0.55 and not self.all_day:
            until = window_from + dt.timedelta(hours=rng.randint(-24 * 30, 24 * 90))
            parts.append("UNTIL=" + ics_utc(until))
            kwargs["until"] = until

        if self.all_day:
            kwargs["dtstart"] = start.replace(tzinfo=None)
        else:
            kwargs["dtstart"] = start
        self.rule_text = ";".join(parts)
        self.rules = rrule.rruleset()
        self.rules.rrule(rrule.rrule(FREQS[freq], **kwargs))
        self.rules.rdate(kwargs["dtstart"])

        self.floating = not self.all_day and zone_name != "UTC" and rng.random() < 0.3
        self.exdates = []
        self.rdates = []
        if rng.random() < 0.3:
            sample = list(self.rules.between(kwargs["dtstart"] - dt.timedelta(days=1),
                                             self.native(window_to, zone), inc=True))
            for moment in rng.sample(sample, min(len(sample), rng.randint(1, 3))):
                self.exdates.append(moment)
                self.rules.exdate(moment)
        if rng.random() < 0.2:
            moment = (window_from + dt.timedelta(hours=rng.randint(-48, 24 * 40))).astimezone(zone)
            moment = moment.replace(minute=0, second=0, microsecond=0)
            if 5 <= moment.hour <= 23 and not self.all_day:
                self.rdates.append(moment)
                self.rules.rdate(moment)

    def native(self, moment, zone):
        return moment.astimezone(zone).replace(tzinfo=None) if self.all_day else moment

    @staticmethod
    def month_days(rng):
        return [rng.choice([d for d in range(-31, 32) if d != 0]) for _ in range(rng.randint(1, 3))]

    @staticmethod
    def weekday_list(rng):
        # dateutil keeps only days that match both the plain and the numbered weekdays of a
        # mixed list such as MO,-1TH, where the engine takes either; lists are one kind here.
        days = rng.sample(range(7), rng.randint(1, 2))
        if rng.random() < 0.3:
            return [(None, d) for d in days]
        return [(rng.choice([1, 2, 3, 4, 5, -1, -2, -5]), d) for d in days]

    def vevent(self, zone_name):
        if self.all_day:
            start = "DTSTART;VALUE=DATE:" + self.start.strftime("%Y%m%d")
            end = "DTEND;VALUE=DATE:" + (self.start + dt.timedelta(days=1)).strftime("%Y%m%d")
        else:
            tzid = "" if self.floating or zone_name == "UTC" else ";TZID=" + zone_name
            stamp = ics_local(self.start) if tzid or self.floating else ics_utc(self.start)
            start = "DTSTART%s:%s" % (tzid, stamp)
            end = "DURATION:PT%dM" % (self.length.total_seconds() // 60)
        lines = ["BEGIN:VEVENT", "UID:" + self.uid, "SUMMARY:" + self.rule_text.replace(";", "\\;"), start, end,
                 "RRULE:" + self.rule_text]
        for moment in self.exdates:
            lines.append("EXDATE:" + (moment.strftime("%Y%m%d") + "T000000" if self.all_day else ics_utc(moment)))
        for moment in self.rdates:
            lines.append("RDATE:" + ics_utc(moment))
        lines.append("END:VEVENT")
        return "\r\n".join(lines) + "\r\n"

    def expected(self, zone, window_from, window_to):
        lower = self.native(window_from - self.length - dt.timedelta(days=2), zone)
        upper = self.native(window_to, zone)
        result = []
        for moment in self.rules.between(lower, upper, inc=True):
            if self.all_day:
                begin = moment.replace(tzinfo=zone)
                finish = (moment + dt.timedelta(days=1)).replace(tzinfo=zone)
            else:
                begin = moment
                finish = moment + self.length
            if begin < window_to and (finish > window_from or begin >= window_from):
                result.append((unix(begin), unix(finish), "ics|%s|%d" % (self.uid, unix(begin))))
        return result


def run_batch(tool, rng, zone_name, batch, folder):
    zone = tz.gettz(zone_name)
    window_from = dt.datetime(rng.randint(2020, 2030), rng.randint(1, 12), rng.randint(1, 28), rng.randint(0, 23),
                              tzinfo=UTC)
    window_to = window_from + dt.timedelta(days=rng.choice([2, 14, 60, 120]))
    cases = [Case(rng, "r%d-%d" % (batch, i), zone_name, window_from, window_to) for i in range(BATCH)]
    path = os.path.join(folder, "batch%d.ics" % batch)
    with open(path, "w", newline="") as out:
        out.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n")
        for case in cases:
            out.write(case.vevent(zone_name))
        out.write("END:VCALENDAR\r\n")
    expected = sorted(item for case in cases for item in case.expected(zone, window_from, window_to))
    output = subprocess.run([tool, path, "--from", window_from.strftime("%Y-%m-%dT%H:%M:%SZ"), "--to",
                             window_to.strftime("%Y-%m-%dT%H:%M:%SZ"), "--zone", zone_name],
                            check=True, capture_output=True, text=True).stdout
    actual = []
    for line in output.splitlines():
        start, end, ident = line.split(" ")[:3]
        parse = lambda text: unix(dt.datetime.strptime(text, "%Y-%m-%dT%H:%M:%SZ").replace(tzinfo=UTC))
        actual.append((parse(start), parse(end), ident))
    actual.sort()
    if len(expected) >= 20000:
        raise RuntimeError("batch too large for the engine's meeting cap")
    if actual == expected:
        return len(cases), len(expected), []
    rules = {case.uid: case.rule_text for case in cases}
    problems = []
    for item in sorted(set(expected) - set(actual)):
        problems.append("missing %s %s" % (item, rules[item[2].split("|")[1]]))
    for item in sorted(set(actual) - set(expected)):
        problems.append("extra   %s %s" % (item, rules[item[2].split("|")[1]]))
    return len(cases), len(expected), problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--seed", type=int, default=20240108)
    parser.add_argument("--rules-per-zone", type=int, default=600)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    rules = occurrences = 0
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        batch = 0
        for zone_name in ZONES:
            for _ in range(max(1, args.rules_per_zone // BATCH)):
                count, found, problems = run_batch(args.tool, rng, zone_name, batch, folder)
                rules += count
                occurrences += found
                failures += ["[%s batch %d] %s" % (zone_name, batch, p) for p in problems]
                batch += 1
    for line in failures[:40]:
        print(line)
    print("%d rules in %d zones, %d occurrences compared" % (rules, len(ZONES), occurrences))
    print("%d passed, %d failed" % (rules - len({f.split("|")[1] for f in failures}), len({f.split("|")[1] for f in failures})))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
