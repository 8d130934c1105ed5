#!/usr/bin/python3
"""Checks the installed JSON Schemas as a user's validator meets them.

Usage: check_installed_schemas.py SCHEMA_DIR < ROUTER_DOCUMENT

Every schema's "$id" is its own file's URI in SCHEMA_DIR. The document
(wr745nctl --json ADDRESS backup) validates against router.schema.json
loaded alone, with no base URI and no store: its reference to
backup.schema.json resolves from the installed file. The same document with
a member of the backup schema's removed is refused, so the reference was
followed. Prints every problem and exits 1 when there is any.
"""
import copy
import json
import pathlib
import sys
import warnings

import jsonschema


def main():
    schema_dir = pathlib.Path(sys.argv[1]).resolve()
    problems = []
    for path in sorted(schema_dir.glob("*.schema.json")):
        found = json.loads(path.read_text(encoding="utf-8")).get("$id")
        if found != path.as_uri():
            problems.append(f"{path.name}: $id is {found!r}, not {path.as_uri()!r}")
    router = json.loads((schema_dir / "router.schema.json").read_text(encoding="utf-8"))
    document = json.loads(sys.stdin.read())
    # Newer jsonschema warns that it fetches the referenced file itself.
    warnings.simplefilter("ignore", DeprecationWarning)
    try:
        jsonschema.validate(document, router)
    except jsonschema.ValidationError as error:
        problems.append(f"the document does not validate: {error.message}")
    except Exception as error:  # pylint: disable=broad-except
        problems.append(f"the reference does not resolve: {error}")
    broken = copy.deepcopy(document)
    broken.pop("taken_at", None)
    try:
        jsonschema.validate(broken, router)
        problems.append("a backup document without taken_at validates: the reference was not followed")
    except jsonschema.ValidationError:
        pass
    except Exception as error:  # pylint: disable=broad-except
        problems.append(f"the reference does not resolve: {error}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
