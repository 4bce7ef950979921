#!/usr/bin/python3
"""Draws the benchmark table (results.json from run-bench.py) as a chart: MB/s of each filter on
each fast path, natively and in the Windows builds, beside the byte-copy and memcpy limits of the
same build and the peers, on a log scale. One panel for the real HTML corpus and one for the
large generated WordPerfect document.

Usage: /usr/bin/python3 bench/draw-chart.py RESULTS.json OUT.svg|OUT.png
(Debian's matplotlib belongs to /usr/bin/python3.)
"""
import json
import sys

import matplotlib

matplotlib.use("Agg")  # no display needed
import matplotlib.patches  # noqa: E402
import matplotlib.pyplot as plt  # noqa: E402

# Groups of bars, top to bottom: (via, label, colour).
GROUPS = [("exports", "Linux, in process", "#1f77b4"),
          ("siftcat", "Linux, siftcat", "#17becf"),
          ("win32", "win32 DLL, Wine", "#d62728"),
          ("win64", "win64 DLL, Wine", "#ff7f0e"),
          ("process", "peers, whole process", "#7f7f7f")]
LIMIT_SHADE = {"memcpy limit": 0.35, "byte-copy limit": 0.6}


def panel_inputs(rows):
    """The real HTML corpus and the largest generated WordPerfect document."""
    names = []
    if any(r["input"] == "html-corpus" for r in rows):
        names.append("html-corpus")
    generated = sorted({(r["read_bytes"], r["input"]) for r in rows
                        if r["input"].startswith("wpd-") and r["input"].endswith("MiB")
                        and not r["peer"]})
    if generated:
        names.append(generated[-1][1])
    return names


def bar_label(row):
    name = row["subject"]
    if row["via"] == "siftcat":
        name += " (siftcat)"
    elif row["path"]:
        name += f" {row['path']}"
    if row["subset"]:
        name += " *"
    return name


def lighten(colour, amount):
    rgb = matplotlib.colors.to_rgb(colour)
    return tuple(c + (1 - c) * amount for c in rgb)


def draw_panel(axes, rows, title):
    labels, values, colours, group_marks = [], [], [], []
    for via, group, colour in GROUPS:
        members = [r for r in rows if r["via"] == via and r.get("median")]
        if via == "siftcat":
            members = [r for r in members if r["path"]]  # the filter; its limits are in the table
        if not members:
            continue
        group_marks.append((len(labels), group, colour))
        for row in members:
            labels.append(bar_label(row))
            values.append(row["median"])
            colours.append(lighten(colour, LIMIT_SHADE.get(row["subject"], 0)))
    positions = list(range(len(labels)))
    axes.barh(positions, values, color=colours)
    axes.set_yticks(positions, labels, fontsize=7)
    axes.invert_yaxis()
    axes.set_xscale("log")
    axes.set_xlabel("MB/s of input (log scale)")
    axes.set_title(title, fontsize=9)
    axes.grid(axis="x", which="both", linewidth=0.3)
    for position, value in zip(positions, values):
        axes.text(value * 1.05, position, f"{value:.0f}", va="center", fontsize=6)
    axes.set_xlim(min(values) / 2, max(values) * 4)
    return [group for _, group, _ in group_marks]


def main():
    source, target = sys.argv[1:3]
    with open(source) as f:
        results = json.load(f)
    rows = results["rows"]
    inputs = panel_inputs(rows)
    if not inputs:
        sys.exit("draw-chart: no html-corpus or generated WordPerfect rows")
    heights = [len([r for r in rows if r["input"] == name]) for name in inputs]
    figure, panels = plt.subplots(len(inputs), 1, figsize=(8, 0.2 * sum(heights) + 2),
                                  gridspec_kw={"height_ratios": heights}, squeeze=False)
    shown = set()
    for axes, name in zip(panels[:, 0], inputs):
        members = [r for r in rows if r["input"] == name]
        kind = "Tagsift, real HTML" if members[0]["kind"] == "html" else "Docsift, generated"
        megabytes = max(r["read_bytes"] for r in members) / 1e6
        shown.update(draw_panel(axes, members,
                                f"{name} ({kind}, {megabytes:.0f} MB; * peers read a subset)"))
    handles = [matplotlib.patches.Patch(color=colour, label=group)
               for _, group, colour in GROUPS if group in shown]
    handles.append(matplotlib.patches.Patch(color=lighten("#000000", 0.6),
                                            label="lighter: the limits of that build"))
    figure.legend(handles=handles, loc="lower center", ncol=3, fontsize=7, frameon=False)
    figure.suptitle(results["heading"], fontsize=8)
    figure.tight_layout(rect=(0, 0.05, 1, 1))
    figure.savefig(target)
    print(f"Chart: {target}")


if __name__ == "__main__":
    main()
