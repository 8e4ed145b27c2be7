#!/usr/bin/env python3
"""Turns the Google Benchmark reports of one run into the table of measures and goals.

    bench_table.py REPORT_DIR [--markdown FILE]

REPORT_DIR holds one JSON report per benchmark executable (<executable>.json), each
written with repetitions and random interleaving, so that the app's side and its floor
were measured in turns. A pair's ratio is taken per repetition and the median is shown.
"""
import argparse
import datetime
import json
import os
import platform
import statistics
import sys

# How each measure is read from its report:
#   pair     app time / floor time, two benchmarks of the same executable
#   added    (app time - floor time) / floor time: what the app adds to the floor
#   counter  the benchmark's own "ratio" counter (it times both sides in its loop)
#   limit    one counter of the benchmark (named in the floor's place) against an absolute
#            limit in the counter's unit (its name ends in _mb or _ms); the highest value
#            over the repetitions is shown, and it must stay below the limit
#   memory   the "<floor>_ratio" counter, with the "app_<floor>_mb" and "minimal_<floor>_mb"
#            counters in the app and floor columns (in MB, not ms)
MEASURES = [
    ("P1", "Start to the login screen's first frame, against a minimal Qt Quick program",
     "bench_startup", "counter", "appAgainstMinimalQuick/later_start", None, 1.25),
    ("P1", "The same on a phone", "bench_startup", "counter",
     "appAgainstMinimalQuick/phone_later_start", None, 1.25),
    ("P2", "Decoding 1,000 properties from the answer's bytes, against a bare QJsonDocument parse",
     "bench_RecordJson", "pair", "decodePropertyList", "bareJsonParse", 1.0),
    ("P3", "Writing and reading a changed list in the store, against bare SQLite",
     "bench_LocalStore", "pair", "storeWriteRead", "bareSqliteWriteRead", None),
    ("P4", "The property query end to end, against a bare POST and parse", "bench_serviceclient",
     "pair", "BM_PropertyListQuery", "BM_PropertyListBarePostAndParse", 1.15),
    ("P5", "Re-sending 1,000 queued readings, against 1,000 bare sequential POSTs",
     "bench_serviceclient", "pair", "BM_QueueResend", "BM_BareSequentialPosts", 1.1),
    ("P6", "One durable offline save, against a bare SQLite insert and commit",
     "bench_serviceclient", "pair", "BM_OfflineSave", "BM_BareSqliteInsertAndCommit", 1.3),
    ("P7", "Drawing the 1,000-row property table, added to its query", "bench_readinglists",
     "added", "BM_PropertyListDrawn", "BM_PropertyListQuery", 1.0),
    ("P7", "Drawing the 200-row meter table, added to its query", "bench_readinglists",
     "added", "BM_MeterListDrawn", "BM_MeterListQuery", 1.0),
    ("P8", "Box command 31 with 20 entries, against the protocol's fixed waits",
     "bench_boxlink", "counter", "BM_ScanListCommand", None, 1.1),
    ("P9", "SFTP upload of 100 MB, against OpenSSH's sftp", "bench_upload", "counter",
     "P9_sftp_100MB", None, 1.2),
    ("P10", "HTTP upload of 100 MB, against curl", "bench_upload", "counter",
     "P10_http_100MB", None, 1.2),
    ("P11", "Peak memory reading an endless answer (MB)", "bench_answermemory", "limit",
     "BM_EndlessAnswer", "peak_rss_mb", 100.0),
    ("Pace", "200 apartments with the counts of 2,000 meters, against the list without counts",
     "bench_readerpace", "pair", "BM_ApartmentListWithCounts", "BM_ApartmentListWithoutCounts", 1.2),
    ("P13", "Worst frame flicking 10,000 properties from top to bottom, OpenGL (ms)", "bench_scrolling",
     "limit", "BM_FlickPropertyList", "worst_ms", 16.0),
    ("P13", "Its 99th-percentile frame (ms)", "bench_scrolling", "limit", "BM_FlickPropertyList", "p99_ms", None),
    ("P14", "Resident memory after login with the property list shown, against a minimal Qt Quick "
     "program (app and floor in MB)", "bench_listmemory", "memory", "BM_ListShownAgainstMinimalQuick", "rss", 1.5),
    ("P14", "Its peak resident memory (app and floor in MB)", "bench_listmemory", "memory",
     "BM_ListShownAgainstMinimalQuick", "peak", 1.5),
    ("P15", "Decoding the box's 90,000 manufacturer counts (command 41), against a bare QJsonDocument parse",
     "bench_boxanswers", "pair", "BM_ManufacturerCountsDecoded", "BM_ManufacturerCountsBareParse", 1.5),
    ("P16", "First frame of the box's installation list with 10,000 meters, against 100",
     "bench_boxlists", "pair", "BM_MontageList10000FirstFrame", "BM_MontageList100FirstFrame", 1.5),
    ("P16", "First frame of the box's saved list with 10,000 meters, against 100",
     "bench_boxlists", "pair", "BM_SavedList10000FirstFrame", "BM_SavedList100FirstFrame", 1.5),
    ("Day", "First open of \"Heute abgelesen\" with 2,000 readings, against the 2,000-row property "
     "table from its cached list", "bench_dayreadings", "pair", "BM_DayReadings2000FirstDrawn",
     "BM_PropertyTable2000DrawnCached", 1.2),
    ("Day", "The same, against the property table as it opens (query and drawing)", "bench_dayreadings",
     "pair", "BM_DayReadings2000FirstDrawn", "BM_PropertyTable2000Drawn", 1.2),
    ("Day", "A later open (the entries known decoded), against the table from its cached list",
     "bench_dayreadings", "pair", "BM_DayReadings2000Drawn", "BM_PropertyTable2000DrawnCached", 1.2),
]

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
LIMIT_UNITS = {"_mb": "MB", "_ms": "ms"}


def runs_of(report, name):
    """The iteration runs of one benchmark, by repetition index."""
    found = {}
    for run in report.get("benchmarks", []):
        if run.get("run_type") != "iteration" or run.get("error_occurred"):
            continue
        run_name = run.get("run_name", run["name"])
        if run_name == name or run_name.startswith(name + "/"):
            found[run.get("repetition_index", 0)] = run
    return found


def seconds(run):
    return run["real_time"] * UNIT_SECONDS[run.get("time_unit", "ns")]


def measure(report, kind, app, floor):
    """(app, floor, value) for one measure; value is None when the report lacks it."""
    app_runs = runs_of(report, app)

    def counter(key, over=statistics.median):
        values = [run[key] for run in app_runs.values() if key in run]
        return over(values) if values else None

    if kind == "counter":
        value = counter("ratio")
    elif kind == "limit":
        value = counter(floor, max)
    if kind in ("counter", "limit"):
        if value is None:
            return None, None, None
        app_ms = statistics.median(seconds(run) * 1000 for run in app_runs.values())
        return app_ms, None, value
    if kind == "memory":
        return counter(f"app_{floor}_mb"), counter(f"minimal_{floor}_mb"), counter(f"{floor}_ratio")
    floor_runs = runs_of(report, floor)
    turns = sorted(set(app_runs) & set(floor_runs))
    if not turns:
        return None, None, None
    ratios = []
    for turn in turns:
        a, f = seconds(app_runs[turn]), seconds(floor_runs[turn])
        ratios.append(a / f if kind == "pair" else (a - f) / f)
    app_ms = statistics.median(seconds(app_runs[t]) * 1000 for t in turns)
    floor_ms = statistics.median(seconds(floor_runs[t]) * 1000 for t in turns)
    return app_ms, floor_ms, statistics.median(ratios)


def number(value, digits=2):
    return "-" if value is None else f"{value:.{digits}f}"


def table(report_dir):
    rows = []
    reports = {}
    for ident, what, executable, kind, app, floor, goal in MEASURES:
        if executable not in reports:
            path = os.path.join(report_dir, executable + ".json")
            try:
                with open(path, encoding="utf-8") as file:
                    reports[executable] = json.load(file)
            except (OSError, ValueError):
                reports[executable] = {}
        app_ms, floor_ms, value = measure(reports[executable], kind, app, floor)
        if value is None:
            met = "not measured"
        elif goal is None:
            met = "no goal"
        elif kind == "limit":
            met = "met" if value < goal else "NOT met"
        else:
            met = "met" if value <= goal else "NOT met"
        if goal is None:
            goal_text = "-"
        elif kind == "limit":
            goal_text = f"{goal:g} {LIMIT_UNITS[floor[-3:]]}"
        else:
            goal_text = f"{goal:g}x"
        rows.append((ident, what, number(app_ms), number(floor_ms), number(value), goal_text, met))
    return rows


def machine():
    cores = os.cpu_count()
    memory = ""
    try:
        with open("/proc/meminfo", encoding="utf-8") as file:
            kb = int(file.readline().split()[1])
            memory = f", {kb / 1024 / 1024:.0f} GB memory"
    except (OSError, ValueError, IndexError):
        pass
    return f"{platform.machine()}, {cores} cores{memory}"


def markdown(rows):
    head = ("measure", "what", "app (ms)", "floor (ms)", "ratio (median) or limit (highest)", "goal", "")
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return "\n".join(lines)


def notes_below_table(path):
    """The sections that follow the table in the file (from its first "## " heading on),
    which a new table keeps."""
    try:
        with open(path, encoding="utf-8") as file:
            text = file.read()
    except OSError:
        return ""
    at = text.find("\n## ")
    return text[at + 1:] if at >= 0 else ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("reports")
    parser.add_argument("--markdown")
    args = parser.parse_args()
    rows = table(args.reports)
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    for row in rows:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
    if args.markdown:
        today = datetime.date.today().isoformat()
        notes = notes_below_table(args.markdown)
        with open(args.markdown, "w", encoding="utf-8") as file:
            file.write("# Benchmarks\n\n")
            file.write(f"The last run of `scripts/bench`: {today}, on {machine()}.\n")
            file.write("Each ratio is the median over repetitions in which the app's side and its\n"
                       "floor ran in turns; \"added\" measures (P7) give what drawing adds to the query;\n"
                       "a measure against a limit (P11, P13) shows its highest value over the repetitions.\n\n")
            file.write(markdown(rows) + "\n")
            if notes:
                file.write("\n" + notes)
    return 0 if all(row[6] in ("met", "no goal") for row in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
