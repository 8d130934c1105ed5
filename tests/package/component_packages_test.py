#!/usr/bin/python3
"""CPack's component packages against debian/, the packages dpkg-buildpackage
builds: cpack -G DEB on the build tree makes exactly the packages that
debian/control names, each holding exactly the files that its
debian/PACKAGE.install lists (no more, none missing), with the relations
that debian/control gives it: the other packages at this version, the
distribution's packages as written, Suggests alike.

Usage: component_packages_test.py BUILD_DIR SOURCE_DIR
Exits 77 (skipped) without dpkg-deb and dpkg-shlibdeps.
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile


def stanzas(control):
    """debian/control as a list of {field: value}, continuation lines joined."""
    result, current, field = [], {}, None
    for line in control.read_text(encoding="utf-8").splitlines():
        if not line.strip():
            if current:
                result.append(current)
            current, field = {}, None
        elif line[0] in " \t" and field:
            current[field] += "\n" + line.strip()
        else:
            field, _, value = line.partition(":")
            current[field] = value.strip()
    if current:
        result.append(current)
    return [s for s in result if "Package" in s]


def relations(text, version):
    """A relation field as a set of relations, substitution variables dropped."""
    found = set()
    for relation in text.replace("\n", " ").split(","):
        relation = " ".join(relation.split())
        relation = re.sub(r"\$\{(binary|source):Version\}", version, relation)
        if relation and not relation.startswith("${"):
            found.add(relation)
    return found


# The shared libraries each package's binaries need, as dpkg-shlibdeps
# finds them.
LINKED = {
    "zolvex-wr745n": ["libc6", "libstdc++6", "libcurl4"],
    "wr745n-emulator": ["libcpp-httplib"],
    "wr745n-tools": ["libc6", "libstdc++6"],
}


def version_of_project(build):
    cache = (build / "CMakeCache.txt").read_text(encoding="utf-8")
    return re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", cache, re.M).group(1)


def covered(path, entries):
    return any(path == entry or (entry.endswith("/") and path.startswith(entry)) for entry in entries)


def main():
    build, source = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    if not (shutil.which("dpkg-deb") and shutil.which("dpkg-shlibdeps")):
        print("SKIP: dpkg-deb or dpkg-shlibdeps is missing")
        return 77
    problems = []
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run(
            ["cpack", "-G", "DEB", "--config", str(build / "CPackConfig.cmake"), "-B", work],
            cwd=work, capture_output=True, text=True, check=False)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            return 1
        debs = {}
        for deb in pathlib.Path(work).glob("*.deb"):
            name = subprocess.run(["dpkg-deb", "--field", str(deb), "Package"],
                                  capture_output=True, text=True, check=True).stdout.strip()
            debs[name] = deb
        for stanza in stanzas(source / "debian" / "control"):
            package = stanza["Package"]
            deb = debs.pop(package, None)
            if deb is None:
                problems.append(f"{package}: debian/control names it, cpack built no such package")
                continue
            field = lambda name, deb=deb: subprocess.run(  # noqa: E731
                ["dpkg-deb", "--field", str(deb), name], capture_output=True, text=True,
                check=True).stdout.strip()
            version = field("Version")
            # Files: the install list with the multiarch directory as this
            # build's library directory (lib/ outside /usr at configure time).
            install = (source / "debian" / f"{package}.install").read_text(encoding="utf-8").split()
            entries = [re.sub(r"\$\{DEB_HOST_MULTIARCH\}/", "", e).lstrip("/") for e in install]
            listing = subprocess.run(["dpkg-deb", "--contents", str(deb)], capture_output=True,
                                     text=True, check=True).stdout.splitlines()
            files = [line.split()[-1].removeprefix("./") for line in listing if not line.startswith("d")]
            for path in files:
                if not covered(path, entries):
                    problems.append(f"{package}: /{path} is in cpack's package, not in debian/{package}.install")
            for entry in entries:
                if not any(covered(path, [entry]) for path in files):
                    problems.append(f"{package}: debian/{package}.install lists {entry}, cpack's package lacks it")
            # Relations: each of debian/control's is in cpack's package.
            for name in ("Depends", "Suggests"):
                wanted = relations(stanza.get(name, ""), version)
                have = relations(field(name), version)
                for relation in sorted(wanted - have):
                    problems.append(f"{package}: {name} lacks {relation!r} (cpack wrote {field(name)!r})")
                if name == "Suggests" and have - wanted:
                    problems.append(f"{package}: Suggests has {sorted(have - wanted)} beyond debian/control")
            if stanza.get("Section") and field("Section") != stanza["Section"]:
                problems.append(f"{package}: section {field('Section')}, debian/control says {stanza['Section']}")
            summary = stanza["Description"].split("\n")[0]
            if field("Description").split("\n")[0].strip() != summary:
                problems.append(f"{package}: summary {field('Description').splitlines()[0]!r}, not {summary!r}")
        for package in sorted(debs):
            problems.append(f"{package}: cpack built it, debian/control does not name it")
        # Beyond debian/control: the versions, the libraries the binaries
        # link (from dpkg-shlibdeps), and a pkg-config file naming /usr.
        for deb in pathlib.Path(work).glob("*.deb"):
            field = lambda name, deb=deb: subprocess.run(  # noqa: E731
                ["dpkg-deb", "--field", str(deb), name], capture_output=True, text=True,
                check=True).stdout.strip()
            if field("Version") != version_of_project(build):
                problems.append(f"{deb.name}: version {field('Version')}")
            for package, needed in LINKED.items():
                if field("Package") == package:
                    for library in needed:
                        if library not in field("Depends"):
                            problems.append(f"{package}: Depends lacks {library}: {field('Depends')}")
            if field("Package") == "zolvex-wr745n-dev":
                extract = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(deb)], capture_output=True,
                                         check=True).stdout
                listing = subprocess.run(["tar", "-t"], input=extract, capture_output=True,
                                         check=True).stdout.decode().split()
                pc = next(p for p in listing if p.endswith("/zolvex-wr745n.pc"))
                text = subprocess.run(["tar", "-xO", pc], input=extract, capture_output=True,
                                      check=True).stdout.decode()
                if "prefix=/usr\n" not in text:
                    problems.append(f"zolvex-wr745n-dev: {pc} does not name /usr: {text}")
    for problem in problems:
        print("FAIL", problem)
    if not problems:
        print("cpack's component packages match debian/: ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
