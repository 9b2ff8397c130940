"""Makes the virtual environments ansible-test's sanity tests ask for from the Python packages
already installed, so that the tests run offline: ansible-test would otherwise fetch pip and
install each test's tools from PyPI.

Run by the Python that ansible-test itself runs on, in the collection's folder, with the HOME
whose ~/.ansible/test/venv ansible-test will look in. The paths and the files written after an
install (marker.txt, meta.install.json, meta.yaml.json) are ansible-test's own, so its own
functions name them."""

import json
import os
import pathlib
import subprocess
import sys

from ansible_test._internal.commands.sanity import hash_pip_commands
from ansible_test._internal.host_configs import NativePythonConfig
from ansible_test._internal.python_requirements import PipInstall, collect_requirements

# Each environment a sanity test asks for, and whether it asks for a minimal one (the import
# test's own, made without ansible-test's infrastructure packages).
ENVIRONMENTS = [
    ("ansible-doc", False), ("changelog", False), ("import", False), ("import.module", True),
    ("import.plugin", True), ("integration-aliases", False), ("pep8", False), ("pylint", False),
    ("runtime-metadata", False), ("validate-modules", False), ("yamllint", False)]


def environment_path(python, name, minimize):
    commands = collect_requirements(
        python=python, controller=True, virtualenv=False, command=None, ansible=False,
        cryptography=False, coverage=False, minimize=minimize, sanity=name)
    label = "sanity." + name if commands else "sanity"
    folder = os.path.join(os.path.expanduser("~/.ansible/test/venv"), label, python.version,
                          hash_pip_commands(commands))
    return folder, commands


def make(folder, commands):
    """An environment with the installed packages where ansible-test would install some, and
    with none where it would install none: there, as the import test's module environment, a
    module that imports a package without guarding the import is to fail."""
    installs = any(isinstance(command, PipInstall) for command in commands)
    subprocess.run([sys.executable, "-m", "venv", "--without-pip"]
                   + (["--system-site-packages"] if installs else []) + [folder], check=True)
    with open(os.path.join(folder, "meta.install.json"), "w") as meta:
        json.dump([command.serialize() for command in commands], meta, indent=4)
    with open(os.path.join(folder, "meta.yaml.json"), "w") as meta:
        json.dump(yaml_state() if installs else None, meta)
    pathlib.Path(folder, "marker.txt").touch()


def yaml_state():
    """What ansible-test notes of an environment's PyYAML: whether it has libyaml."""
    import yaml  # pylint: disable=import-outside-toplevel
    return bool(getattr(yaml, "__with_libyaml__", False))


def main():
    python = NativePythonConfig(version="%d.%d" % sys.version_info[:2], path=sys.executable)
    made = set()
    for name, minimize in ENVIRONMENTS:
        folder, commands = environment_path(python, name, minimize)
        if folder not in made and not os.path.exists(os.path.join(folder, "marker.txt")):
            make(folder, commands)
        made.add(folder)


if __name__ == "__main__":
    main()
