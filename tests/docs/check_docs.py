#!/usr/bin/env python3
"""The guide's checks: `links` (every link and picture of the README and docs/ resolves, an
anchor to a heading of its page), `commands BUILD` (every "$ " line of their sh blocks runs
in a copy of examples/ with a weather file, the README's from a checkout's root, and succeeds), `screenshots BUILD` (the
screenshots script makes every picture the guide shows)."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "python"))


def pages():
    names = ["README.md", "CHANGELOG.md"] + [os.path.join("docs", n) for n in sorted(os.listdir(
        os.path.join(ROOT, "docs"))) if n.endswith(".md")]
    return [os.path.join(ROOT, n) for n in names]


def slug(heading):
    """A heading's anchor as the forge makes it."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def anchors(path):
    with open(path, encoding="utf-8") as file:
        return {slug(line.lstrip("#")) for line in file if line.startswith("#")}


def links(page):
    with open(page, encoding="utf-8") as file:
        text = re.sub(r"```.*?```", "", file.read(), flags=re.S)
    return re.findall(r"!?\[[^\]]*\]\(([^)\s]+)\)", text)


def check_links():
    faults = []
    for page in pages():
        for target in links(page):
            if re.match(r"[a-z]+:", target):
                continue
            path, _, anchor = target.partition("#")
            resolved = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
            if not os.path.exists(resolved):
                faults.append(f"{os.path.relpath(page, ROOT)}: {target} does not exist")
            elif anchor and resolved.endswith(".md") and anchor not in anchors(resolved):
                faults.append(f"{os.path.relpath(page, ROOT)}: {target} names no heading")
    return faults


def pictures():
    """The pictures under docs/images that the guide shows."""
    names = set()
    for page in pages():
        for target in links(page):
            if "images/" in target:
                names.add(os.path.basename(target))
    return sorted(names)


def commands():
    for page in pages():
        with open(page, encoding="utf-8") as file:
            for block in re.findall(r"```sh\n(.*?)```", file.read(), flags=re.S):
                for line in block.splitlines():
                    if line.strip().startswith("$ "):
                        yield os.path.relpath(page, ROOT), line.strip()[2:]


def check_commands(build):
    from fixtures import weather_year
    faults = []
    with tempfile.TemporaryDirectory() as root:
        # The README's tour runs from a checkout's root (examples/, build/); the other pages'
        # examples in a copy of examples/, each with a typical year as weather.csv.
        examples = os.path.join(root, "examples")
        os.makedirs(examples)
        for name in os.listdir(os.path.join(ROOT, "examples")):
            shutil.copy(os.path.join(ROOT, "examples", name), examples)
        os.symlink(os.path.abspath(build), os.path.join(root, "build"))
        for folder in (root, examples):
            with open(os.path.join(folder, "weather.csv"), "w", encoding="utf-8") as file:
                file.write(weather_year())
        environment = {**os.environ, "PATH": os.path.abspath(build) + ":/usr/bin:" + os.environ.get("PATH", ""),
                       "PYTHONPATH": os.path.join(os.path.abspath(build), "python")}
        for page, command in commands():
            result = subprocess.run(["bash", "-c", command], cwd=root if page == "README.md" else examples,
                                    env=environment, capture_output=True, text=True)
            if result.returncode != 0:
                faults.append(f"{page}: {command}: exit {result.returncode}: {result.stderr.strip()}")
    return faults


def check_screenshots(build):
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        result = subprocess.run([os.path.join(ROOT, "scripts", "screenshots"), build, folder], capture_output=True,
                                text=True)
        if result.returncode != 0:
            faults.append(f"scripts/screenshots: exit {result.returncode}: {result.stderr.strip()}")
        for name in pictures():
            if not os.path.exists(os.path.join(folder, name)):
                faults.append(f"scripts/screenshots makes no {name}")
    return faults


def main():
    check = sys.argv[1]
    faults = check_links() if check == "links" else check_commands(sys.argv[2]) if check == "commands" \
        else check_screenshots(sys.argv[2])
    for fault in faults:
        print(fault)
    print(f"{check}: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
