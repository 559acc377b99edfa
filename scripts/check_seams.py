#!/usr/bin/env python3
"""Finds the seams of the program's units and fails on one not declared.

A seam is storage at namespace scope that another unit fills: a function
object, a pointer to a service, or a struct of function objects. It is
recognised by how it is filled, in the file that holds it:
  - an installer, a free function named Install... or Set..., or the
    constructor of a Scoped... class, that assigns a parameter of function,
    pointer or hooks-struct type to it;
  - an accessor that hands out a hooks struct by reference (each of the
    struct's function objects is then a seam of its own).
Each must be named in a TSeamDeclaration of the same file (platform/Seams.h):
the storage itself, or for a hooks struct every function object of it
("holder.field").

Usage: check_seams.py <source root>   (prints what is not declared; status 1)
"""

import re
import sys
from pathlib import Path

SOURCE_FOLDERS = ["platform", "core", "modules", "display", "study", "editor", "compiler", "converters",
                  "install", "bookkeeping", "shell", "setup"]

NOT_DECLARATIONS = ("return", "using", "namespace", "class", "struct", "typedef", "friend", "template", "#", "}",
                    "{", "//", "/*", "*", "extern \"C\"", "enum", "case", "default")


def strip_comments(text):
    """Comments and string contents go; the line structure stays."""
    out, i, n = [], 0, len(text)
    while i < n:
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif text[i] == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])  # declarations need their names
            i = j + 1
        elif text[i] == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            out.append("' '")
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def matching(text, start, opening, closing):
    """The index just past the bracket that closes the one at `start`."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == opening:
            depth += 1
        elif text[i] == closing:
            depth -= 1
            if depth == 0:
                return i + 1
    return len(text)


def split_top_level(text):
    parts, depth, current = [], 0, []
    for ch in text:
        if ch in "<([{":
            depth += 1
        elif ch in ">)]}":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append("".join(current))
            current = []
        else:
            current.append(ch)
    if "".join(current).strip():
        parts.append("".join(current))
    return [p.strip() for p in parts]


FUNCTION_MEMBER = re.compile(r"std::function<.*?>\s+(\w+)\s*(?:=[^;]*|\{[^;]*\})?;", re.S)
STRUCT = re.compile(r"^struct\s+(\w+)\s*(?::[^{]*)?\{", re.M)
FUNCTION_ALIAS = re.compile(r"^using\s+(\w+)\s*=\s*std::function<", re.M)


def hook_types(sources):
    """Function-object aliases, and structs with function objects by their fields."""
    aliases, structs = set(), {}
    for text in sources.values():
        aliases.update(FUNCTION_ALIAS.findall(text))
    for text in sources.values():
        for match in STRUCT.finditer(text):
            body = text[match.end() - 1:matching(text, match.end() - 1, "{", "}")]
            fields = FUNCTION_MEMBER.findall(body)
            fields += re.findall(r"^\s+(?:%s)\s+(\w+)\s*;" % "|".join(map(re.escape, aliases)), body, re.M) \
                if aliases else []
            if fields:
                structs[match.group(1)] = fields
    return aliases, structs


FUNCTION_HEAD = re.compile(r"^(?![ \t])([\w:<>,*& \t]*?)\b((?:\w+::)?\w+)\s*\(", re.M)


def functions(text):
    """(return type, name, parameters, body) of the definitions at column 0."""
    for match in FUNCTION_HEAD.finditer(text):
        head = match.group(1).strip()
        if head.startswith(NOT_DECLARATIONS) or head in ("else", "if", "while", "for", "switch"):
            continue
        open_paren = match.end() - 1
        close_paren = matching(text, open_paren, "(", ")")
        rest = text[close_paren:close_paren + 200]
        brace = re.match(r"\s*(?:const\s*)?(?::[^{;]*)?\{", rest, re.S)
        if not brace:
            continue
        body_start = close_paren + brace.end() - 1
        body = text[body_start:matching(text, body_start, "{", "}")]
        initialisers = rest[:brace.end() - 1]
        yield head, match.group(2), text[open_paren + 1:close_paren - 1], initialisers + body


def namespace_variables(text):
    """Names declared at namespace scope (column 0) in a source file."""
    names = set()
    for line in text.splitlines():
        if not line or line[0].isspace() or line.startswith(NOT_DECLARATIONS):
            continue
        match = re.match(r"^(?:static\s+|const\s+|constinit\s+)*[\w:<>,()*& \t]+?[\s*&>](\w+)\s*(?:=[^;]*|\{[^;]*\})?;\s*$",
                         line)
        if match:
            names.add(match.group(1))
    return names


def parameter(declaration):
    """(type, name) of one parameter."""
    declaration = declaration.split("=")[0].strip()
    match = re.match(r"^(.*?)(\w+)$", declaration, re.S)
    return (match.group(1).strip(), match.group(2)) if match else (declaration, "")


def seam_kind(type_text, aliases, structs):
    bare = re.sub(r"\b(const|volatile)\b|&", "", type_text).strip()
    bare = re.sub(r"^(\w+::)+", "", bare)
    if bare.startswith("std::function") or "std::function<" in type_text or bare in aliases:
        return "function"
    if bare in structs:
        return "struct:" + bare
    if bare.endswith("*") and not bare.startswith(("char", "QChar", "uint8_t", "int", "void")):
        return "pointer"
    return None


DECLARATION = re.compile(r"TSeamDeclaration\b[^;]*?;", re.S)
DECLARED_STORAGE = re.compile(r"\"[^\"]*\"\s*,\s*([\w.]+(?:\(\))?)")


def declared_storage(text):
    storage = set()
    for block in DECLARATION.findall(text):
        storage.update(DECLARED_STORAGE.findall(block))
    return storage


def is_installer(name):
    bare = name.split("::")[-1]
    if "::" in name:
        owner = name.split("::")[0]
        return owner.startswith("Scoped") and owner == bare
    return bare.startswith(("Install", "Set"))


def find_seams(sources):
    """{file: ([(storage, kind, filled by)], declared storage)} of every seam found."""
    aliases, structs = hook_types(sources)
    seams = {}
    for path, text in sources.items():
        if not path.endswith(".cpp"):
            continue
        variables = namespace_variables(text)
        found = []
        for head, name, parameters, body in functions(text):
            if is_installer(name):
                for declaration in split_top_level(parameters):
                    type_text, param = parameter(declaration)
                    kind = seam_kind(type_text, aliases, structs)
                    if not kind or not param:
                        continue
                    pattern = r"(?<![.>\w])(\w+)\s*=\s*(?:std::move\(\s*)?%s\b" % re.escape(param)
                    for target in re.findall(pattern, body):
                        if target in variables:
                            found.append((target, kind, name))
            # An accessor handing out its storage: a hooks struct, or a
            # function object kept as a static of its own.
            accessor = re.fullmatch(r"\{\s*(static\s+\w+\s+(\w+)\s*;\s*)?return\s+(\w+)\s*;\s*\}", body.strip())
            type_name = head.replace("&", "").strip().split()[-1] if head else ""
            if accessor and head.endswith("&") and not head.startswith("const") and not parameters.strip():
                local = accessor.group(1) is not None and accessor.group(2) == accessor.group(3)
                if type_name in structs:
                    found.append((accessor.group(3), "struct:" + type_name, name))
                elif type_name in aliases and local:
                    found.append((name + "()", "function", name))
        if found:
            seams[path] = (found, declared_storage(text))
    return seams, structs


def undeclared(sources):
    """"file: storage (filled by ...)" of each seam found and not declared."""
    seams, structs = find_seams(sources)
    missing = {}
    for path, (found, declared) in sorted(seams.items()):
        fields_declared = {d.split(".", 1)[1] for d in declared if "." in d}
        for storage, kind, installer in found:
            if kind.startswith("struct:"):
                names = ["%s.%s" % (storage, field) for field in structs[kind.split(":", 1)[1]]
                         if "%s.%s" % (storage, field) not in declared and field not in fields_declared]
            else:
                names = [] if storage in declared else [storage]
            for name in names:
                missing.setdefault("%s: %s" % (path, name), []).append(installer)
    return ["%s (filled by %s)" % (seam, ", ".join(sorted(set(by)))) for seam, by in sorted(missing.items())]


def read_sources(root):
    sources = {}
    for folder in SOURCE_FOLDERS:
        for path in sorted((root / folder).glob("*")):
            if path.suffix in (".cpp", ".h"):
                sources["%s/%s" % (folder, path.name)] = strip_comments(path.read_text(encoding="utf-8"))
    return sources


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    missing = undeclared(read_sources(Path(argv[1])))
    for line in missing:
        print("seam not declared in the inventory: " + line)
    if missing:
        print("Declare each with a TSeamDeclaration beside its storage (platform/Seams.h).")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
