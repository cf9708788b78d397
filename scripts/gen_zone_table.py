#!/usr/bin/env python3
"""Writes wmgroups/calendar/data/zoneTable.cpp and zoneHistory.cpp from the system tzdata.

usage: scripts/gen_zone_table.py [ROOT]   (ROOT: the repository's top, . by default)

zoneTable.cpp: one row per region in the zone row layout (region, std abbrev, std name, dst abbrev,
dst name, GMT offset, dst adjustment, start rule, start time, end rule, end time), from the rules in
force at the end of 2037, where the history ends; the rows named by the calendar's layout (FIXED)
are its text.
zoneHistory.cpp: per row, the UTC offset at 1970-01-01 and every change of it up to the end of 2037,
so that conversions follow each region's past rules and not only its present one.

Regions: the 381 regions of the layout's zone list, which is older than today's zone.tab. They are
today's zone.tab (without Antarctica and Arctic) less the regions tzdata added since (NEWER), plus
the regions it has renamed or merged away since (OLDER; tzdata keeps them as links), sorted.
"""
import calendar
import datetime
import sys
import zoneinfo

REFERENCE_YEAR = 2037  # the rules in force when the recorded changes end
HISTORY_END_YEAR = 2038
ROWS = 381
AREAS = ('Africa', 'America', 'Asia', 'Atlantic', 'Australia', 'Europe', 'Indian', 'Pacific')

# Regions of today's zone.tab that the layout's list predates: new zones, and the new names of
# renamed ones.
NEWER = """
Africa/Juba America/Argentina/Salta America/Argentina/San_Luis America/Bahia_Banderas
America/Ciudad_Juarez America/Coyhaique America/Creston America/Fort_Nelson America/Kralendijk
America/Lower_Princes America/Marigot America/Matamoros America/Metlakatla America/North_Dakota/Beulah
America/Nuuk America/Ojinaga America/Punta_Arenas America/Santarem America/Sitka America/St_Barthelemy
Asia/Atyrau Asia/Barnaul Asia/Chita Asia/Famagusta Asia/Hebron Asia/Ho_Chi_Minh Asia/Kathmandu
Asia/Khandyga Asia/Kolkata Asia/Novokuznetsk Asia/Qostanay Asia/Srednekolymsk Asia/Tomsk Asia/Ust-Nera
Asia/Yangon Europe/Astrakhan Europe/Busingen Europe/Guernsey Europe/Isle_of_Man Europe/Jersey
Europe/Kirov Europe/Kyiv Europe/Podgorica Europe/Saratov Europe/Ulyanovsk Pacific/Bougainville
Pacific/Chuuk Pacific/Kanton Pacific/Pohnpei
""".split()

# Regions of the layout's list that today's zone.tab no longer names (old names, merged zones).
OLDER = """
America/Godthab America/Montreal America/Nipigon America/Pangnirtung America/Rainy_River
America/Thunder_Bay America/Yellowknife Asia/Calcutta Asia/Choibalsan Asia/Chongqing Asia/Harbin
Asia/Kashgar Asia/Katmandu Asia/Rangoon Asia/Saigon Australia/Currie Europe/Kiev Europe/Uzhgorod
Europe/Zaporozhye Pacific/Enderbury Pacific/Johnston Pacific/Ponape Pacific/Truk Pacific/Yap
""".split()

# The rows the layout gives as text.
FIXED = {
    'Africa/Abidjan': ['Africa/Abidjan', 'GMT', 'GMT', '', '', '+00:00:00', '+00:00:00', '', '', '', ''],
    'Africa/Accra': ['Africa/Accra', 'GMT', 'GMT', '', '', '+00:00:00', '+00:00:00', '', '', '', ''],
    'Africa/Addis_Ababa': ['Africa/Addis_Ababa', 'EAT', 'EAT', '', '', '+03:00:00', '+00:00:00', '', '', '', ''],
    'Pacific/Yap': ['Pacific/Yap', 'YAPT', 'YAPT', '', '', '+10:00:00', '+00:00:00', '', '', '', ''],
}


def regions():
    names = set()
    for line in open('/usr/share/zoneinfo/zone.tab'):
        if not line.startswith('#'):
            names.add(line.split('\t')[2].strip())
    names = {n for n in names if n.split('/')[0] in AREAS}
    missing = [n for n in NEWER if n not in names]
    if missing:
        sys.exit('gen_zone_table: not in zone.tab: %s' % ' '.join(missing))
    names = (names - set(NEWER)) | set(OLDER)
    return sorted(names)


def hms(seconds):
    sign = '-' if seconds < 0 else '+'
    seconds = abs(int(seconds))
    return '%s%02d:%02d:%02d' % (sign, seconds // 3600, seconds // 60 % 60, seconds % 60)


def transitions(zone, year):
    """(utc instant, offset before, offset after) of each change within the year."""
    utc = datetime.timezone.utc
    found = []
    t = datetime.datetime(year, 1, 1, tzinfo=utc)
    end = datetime.datetime(year + 1, 1, 1, tzinfo=utc)
    step = datetime.timedelta(hours=1)
    before = t.astimezone(zone).utcoffset()
    while t < end:
        nxt = t + step
        after = nxt.astimezone(zone).utcoffset()
        if after != before:
            lo, hi = t, nxt
            while hi - lo > datetime.timedelta(seconds=1):
                mid = lo + (hi - lo) / 2
                if mid.astimezone(zone).utcoffset() == before:
                    lo = mid
                else:
                    hi = mid
            found.append((hi.replace(microsecond=0), before, after))
            before = after
        t = nxt
    return found


def rule(day):
    """n;w;m of a local date: the n-th weekday of its month, -1 for the last."""
    length = calendar.monthrange(day.year, day.month)[1]
    n = -1 if day.day + 7 > length else (day.day - 1) // 7 + 1
    return '%d;%d;%d' % (n, (day.weekday() + 1) % 7, day.month)


def history(name):
    """(offset at 1970-01-01 UTC, [(utc second, offset after)]) up to the end of HISTORY_END_YEAR - 1.

    A day-by-day walk with zoneinfo, each change then found to the second."""
    zone = zoneinfo.ZoneInfo(name)
    offset = lambda t: int(datetime.datetime.fromtimestamp(t, zone).utcoffset().total_seconds())
    t = 0
    end = calendar.timegm((HISTORY_END_YEAR, 1, 1, 0, 0, 0))
    first = before = offset(0)
    changes = []
    while t < end:
        nxt = min(t + 86400, end)
        after = offset(nxt)
        if after != before:
            lo, hi = t, nxt
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if offset(mid) == before:
                    lo = mid
                else:
                    hi = mid
            changes.append((hi, offset(hi)))
            before = offset(hi)
            if before != after:  # another change later that day: walk on from this one
                t = hi
                continue
        t = nxt
    return first, changes


def row(name):
    if name in FIXED:
        return FIXED[name]
    zone = zoneinfo.ZoneInfo(name)
    changes = transitions(zone, REFERENCE_YEAR)
    utc = datetime.timezone.utc
    if len(changes) != 2:
        at = datetime.datetime(REFERENCE_YEAR, 7, 1, tzinfo=utc).astimezone(zone)
        abbrev = at.tzname()
        return [name, abbrev, abbrev, '', '', hms(at.utcoffset().total_seconds()), '+00:00:00', '', '', '', '']
    (t1, b1, a1), (t2, b2, a2) = changes
    # The change that moves the clock forward starts daylight saving.
    start, end = ((t1, b1, a1), (t2, b2, a2)) if a1 > b1 else ((t2, b2, a2), (t1, b1, a1))
    std, dst = start[1], start[2]
    std_abbrev = (start[0] - datetime.timedelta(seconds=1)).astimezone(zone).tzname()
    dst_abbrev = start[0].astimezone(zone).tzname()
    start_local = (start[0] + std).replace(tzinfo=None)
    end_local = (end[0] + dst).replace(tzinfo=None)
    seconds = lambda d: d.hour * 3600 + d.minute * 60 + d.second
    return [name, std_abbrev, std_abbrev, dst_abbrev, dst_abbrev, hms(std.total_seconds()),
            hms((dst - std).total_seconds()), rule(start_local), hms(seconds(start_local)), rule(end_local),
            hms(seconds(end_local))]


def tzdata_version():
    """The version line of the system tzdata ("# version 2025b"), or "unknown"."""
    try:
        with open('/usr/share/zoneinfo/tzdata.zi') as data:
            first = data.readline().split()
        return first[2] if first[:2] == ['#', 'version'] else 'unknown'
    except OSError:
        return 'unknown'


def main():
    if sys.argv[1:2] in (['-h'], ['--help']):
        print(__doc__.strip())
        return
    root = sys.argv[1] if len(sys.argv) > 1 else '.'
    names = regions()
    if len(names) != ROWS:
        sys.exit('gen_zone_table: %d regions, the layout has %d' % (len(names), ROWS))
    generated = '// Generated by scripts/gen_zone_table.py from the system tzdata; do not edit.'
    out = [generated, '#include "wmgroups/calendar/data/zoneTable.h"', '', 'namespace tuq::calendar::data {', '',
           'char const* const listTimeZoneValues[TIMEZONES_SPEC_SIZE][11] = {']
    for name in names:
        out.append('    {' + ', '.join('"%s"' % f for f in row(name)) + '},')
    out += ['};', '', '}  // namespace tuq::calendar::data', '']
    open(root + '/wmgroups/calendar/data/zoneTable.cpp', 'w').write('\n'.join(out))

    histories, changes = [], []
    for name in names:
        first, own = history(name)
        histories.append('    {%d, %d, %d},  // %s' % (first, len(changes), len(own), name))
        changes += own
    out = [generated, '#include "wmgroups/calendar/data/zoneTable.h"', '', 'namespace tuq::calendar::data {', '',
           '// UTC second of the change, offset after it.',
           'ZoneChange const zoneChanges[] = {']
    for i in range(0, len(changes), 4):
        out.append('    ' + ' '.join('{%d, %d},' % c for c in changes[i:i + 4]))
    out += ['};', '', 'std::size_t const zoneChangesSize = sizeof zoneChanges / sizeof zoneChanges[0];', '',
            'char const* const zoneDataVersion = "%s";' % tzdata_version(), '',
            '// Offset at 1970-01-01 00:00 UTC, first change, number of changes; in row order.',
            'ZoneHistory const zoneHistories[TIMEZONES_SPEC_SIZE] = {']
    out += histories
    out += ['};', '', '}  // namespace tuq::calendar::data', '']
    open(root + '/wmgroups/calendar/data/zoneHistory.cpp', 'w').write('\n'.join(out))
    sys.stderr.write('%d rows, %d changes\n' % (len(names), len(changes)))


main()
