#!/usr/bin/env python3
"""The collection's module run by Ansible itself over the stand-in's demo databases.

Usage: oracle_account_test.py SUITE, with KEYTURN, OCISIM, DEMO_STATE, COLLECTIONS, TNS_ADMIN
and PROJECT_VERSION in the environment (the program, the stand-in client, the demo database's
state, the folder that holds ansible_collections/, the demo's tnsnames.ora folder and the
product's version).

Documentation checks that ansible-doc renders the module, that its documentation, its arguments
and its results agree, that ansible-lint passes and that the changelog is whole. Sanity and
Units run ansible-test's sanity tests and the collection's unit tests, offline. The other
suites run playbooks on localhost over the databases DEMO and SALES (a copy of DEMO), and NOVIEW
where a database is to fail.
"""

import hashlib
import json
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile
import threading
import unittest

KEYTURN = os.environ["KEYTURN"]
OCISIM = os.environ["OCISIM"]
DEMO_STATE = os.environ["DEMO_STATE"]
COLLECTIONS = os.environ["COLLECTIONS"]
TNS_ADMIN = os.environ["TNS_ADMIN"]
HERE = os.path.dirname(os.path.abspath(__file__))
PLAYBOOK = os.path.join(HERE, "account_playbook.yml")
DEMO_PLAYBOOK = os.path.join(COLLECTIONS, "demo.yml")
ROTATION_PLAYBOOK = os.path.join(COLLECTIONS, "rotation.yml")
COLLECTION = os.path.join(COLLECTIONS, "ansible_collections", "tarnwick", "keyturn")
MODULE = "tarnwick.keyturn.oracle_account"
SKIPPED = 77

# The playbook's throw-away passwords, to look for where none may be.
SECRETS = ["manager", "Kt-Rotated-7431", "Kt-Rolled-5820"]


class Sandbox:
    """A copy of the demo database and a home of Ansible's own, in a folder of their own."""

    def __init__(self, with_sales=True):
        self.folder = tempfile.mkdtemp(prefix="keyturn-ansible-")
        self.state = os.path.join(self.folder, "state.json")
        with open(DEMO_STATE) as demo:
            content = json.load(demo)
        if with_sales:
            # A second release 19 database beside DEMO, with the same accounts.
            content["databases"]["SALES"] = content["databases"]["DEMO"]
        with open(self.state, "w") as state:
            json.dump(content, state)
        config = os.path.join(self.folder, "ansible.cfg")
        open(config, "w").close()
        self.env = dict(
            os.environ, ZEL_OCI_LIBRARY=OCISIM, OCISIM_STATE=self.state, HOME=self.folder,
            ANSIBLE_CONFIG=config, ANSIBLE_COLLECTIONS_PATH=COLLECTIONS,
            ANSIBLE_LOCAL_TEMP=os.path.join(self.folder, "tmp"),
            ANSIBLE_REMOTE_TEMP=os.path.join(self.folder, "tmp"),
            ANSIBLE_PYTHON_INTERPRETER=ansible_python(), ANSIBLE_NOCOLOR="1",
            ANSIBLE_STDOUT_CALLBACK="minimal", ANSIBLE_RETRY_FILES_ENABLED="0",
            TNS_ADMIN=TNS_ADMIN, LC_ALL="C.UTF-8")
        self.env.pop("ANSIBLE_VAULT_PASSWORD_FILE", None)

    def accounts(self, database):
        with open(self.state) as state:
            return json.load(state)["databases"][database]["accounts"]

    def account(self, database, user="SCOTT"):
        return self.accounts(database)[user]

    def change(self, database, user, **fields):
        with open(self.state) as state:
            content = json.load(state)
        content["databases"][database]["accounts"][user].update(fields)
        with open(self.state, "w") as state:
            json.dump(content, state)

    def playbook(self, *options, keyturn=KEYTURN, **variables):
        """Runs the playbook with `variables`; gives the run and the task's result."""
        variables.setdefault("account_databases", ["DEMO", "SALES"])
        variables["keyturn_program"] = keyturn
        run = subprocess.run(
            ["ansible-playbook", "-i", "localhost,", PLAYBOOK, "-e", json.dumps(variables)]
            + list(options), cwd=self.folder, env=self.env, capture_output=True, text=True,
            timeout=180)
        return run, task_result(run.stdout)

    def adhoc(self, arguments):
        """Runs the module with `arguments` as `ansible -m` does; gives the run and the result."""
        run = subprocess.run(
            ["ansible", "localhost", "-i", "localhost,", "-c", "local", "-m", MODULE, "-a",
             json.dumps(arguments)], cwd=self.folder, env=self.env, capture_output=True,
            text=True, timeout=180)
        return run, task_result(run.stdout)

    def logging_keyturn(self, version=None):
        """A keyturn that notes each command line it is given, and claims to be `version`."""
        program = os.path.join(self.folder, "logging-keyturn")
        log = os.path.join(self.folder, "keyturn.log")
        claim = 'if [ "$1" = --version ]; then echo "keyturn %s"; exit 0; fi\n' % version
        with open(program, "w") as script:
            script.write('#!/bin/sh\necho "$@" >> "%s"\n%sexec "%s" "$@"\n'
                         % (log, claim if version else "", KEYTURN))
        os.chmod(program, 0o755)
        return program, log

    def keyturn_failing_alter(self, code, text):
        """A keyturn whose alter finds every statement failing with ORA-`code` on DEMO, as a
        database refuses the change; status reads the account as it is."""
        with open(self.state) as state:
            content = json.load(state)
        content["faults"] = [dict(call="OCIStmtExecute", code=code, text=text, times="always",
                                  alias="DEMO")]
        faulted = os.path.join(self.folder, "faulted.json")
        with open(faulted, "w") as state:
            json.dump(content, state)
        program = os.path.join(self.folder, "failing-keyturn")
        with open(program, "w") as script:
            script.write('#!/bin/sh\n[ "$1" = alter ] && cp "%s" "%s"\nexec "%s" "$@"\n'
                         % (faulted, self.state, KEYTURN))
        os.chmod(program, 0o755)
        return program

    def copy_collection(self):
        """A copy of the collection, for the tools that work in its folder and write there."""
        copy = os.path.join(self.folder, "ansible_collections", "tarnwick", "keyturn")
        shutil.copytree(COLLECTION, copy, ignore=shutil.ignore_patterns("output", "__pycache__"))
        return copy

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def task_result(output):
    """The result the minimal callback prints after 'localhost | CHANGED => '."""
    marker = output.find("localhost | ")
    start = output.find("{", marker) if marker >= 0 else -1
    if start < 0:
        return None
    return json.JSONDecoder().raw_decode(output[start:])[0]


def proves(verifier, password):
    """Whether `password` gives the stand-in's `verifier` (Oracle's S: form, the SHA-1 of the
    password and the salt, then the salt) with the verifier's own salt. Worked out here: the
    stand-in's library may be built with a sanitizer that Python cannot load."""
    salt = bytes.fromhex(verifier[42:62])
    digest = hashlib.sha1(password.encode() + salt).hexdigest().upper()
    return verifier == "S:" + digest + salt.hex().upper()


class PlaybookTest(unittest.TestCase):
    def setUp(self):
        if shutil.which("ansible-playbook") is None:
            self.skipTest("ansible-playbook is not installed (scripts/install-deps installs it)")
        self.sandbox = Sandbox()
        self.addCleanup(self.sandbox.remove)

    def run_ok(self, *options, **variables):
        run, result = self.sandbox.playbook(*options, **variables)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        return result


class LockStates(PlaybookTest):
    def test_each_state_changes_once_then_reports_no_change(self):
        for state, locked in (("locked", True), ("unlocked", False)):
            first = self.run_ok(account_state=state)
            self.assertTrue(first["changed"], state)
            for alias in ("DEMO", "SALES"):
                self.assertEqual(self.sandbox.account(alias)["locked"], locked, alias)
                self.assertTrue(first["databases"][alias]["changed"])
                self.assertTrue(first["databases"][alias]["ok"])
            again = self.run_ok(account_state=state)
            self.assertFalse(again["changed"], state)
            self.assertEqual(again["failed_databases"], [])

    def test_diff_mode_shows_the_status_before_and_the_change(self):
        self.sandbox.change("SALES", "SCOTT", locked=True)
        run, dummy = self.sandbox.playbook("--diff", account_state="locked")
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("DEMO: before", run.stdout)
        self.assertIn("+keyturn alter --lock", run.stdout)
        self.assertIn("-account_status: OPEN", run.stdout)
        self.assertNotIn("SALES: before", run.stdout)

    def test_only_the_databases_that_differ_are_changed(self):
        self.sandbox.change("SALES", "SCOTT", locked=True)
        result = self.run_ok(account_state="locked", account_jobs=2, account_timeout=30)
        self.assertTrue(result["databases"]["DEMO"]["changed"])
        self.assertFalse(result["databases"]["SALES"]["changed"])
        self.assertEqual(result["databases"]["SALES"]["account_status"], "LOCKED")

    def test_a_timed_lock_is_made_for_good(self):
        result = self.run_ok(account_user="TIMED_USER", account_state="locked",
                             account_databases=["DEMO"])
        self.assertTrue(result["changed"])
        self.assertNotIn("lock_timed", self.sandbox.account("DEMO", "TIMED_USER"))

    def test_nothing_asked_changes_nothing(self):
        before = self.sandbox.accounts("DEMO")
        result = self.run_ok(account_user="LOCKED_USER")
        self.assertFalse(result["changed"])
        self.assertEqual(self.sandbox.accounts("DEMO"), before)


class Password(PlaybookTest):
    def test_no_password_shows_in_the_output_or_any_process(self):
        # keyturn starts after a pause, so that the processes can be looked at meanwhile.
        wrapper = os.path.join(self.sandbox.folder, "slow-keyturn")
        with open(wrapper, "w") as script:
            script.write('#!/bin/sh\nsleep 0.3\nexec "%s" "$@"\n' % KEYTURN)
        os.chmod(wrapper, 0o755)
        watcher = ProcessWatcher(wrapper, self.sandbox)
        watcher.start()
        try:
            run, result = self.sandbox.playbook("-vvvv", keyturn=wrapper, set_password=True,
                                                account_state="unlocked")
        finally:
            watcher.stop()
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertTrue(result["changed"])
        for alias in ("DEMO", "SALES"):
            self.assertTrue(proves(self.sandbox.account(alias)["verifier"], "Kt-Rotated-7431"))
        for secret in SECRETS:
            self.assertNotIn(secret, run.stdout)
            self.assertNotIn(secret, run.stderr)
        self.assertGreater(watcher.keyturn_seen, 0, "no keyturn process was looked at")
        self.assertEqual(watcher.leaks, [])

    def test_on_expiry_sets_the_password_only_where_it_has_expired(self):
        self.sandbox.change("SALES", "SCOTT", expired=True)
        before = self.sandbox.account("DEMO")["verifier"]
        result = self.run_ok(set_password=True, account_state="unlocked",
                             password_update="on_expiry")
        self.assertFalse(result["databases"]["DEMO"]["changed"])
        self.assertTrue(result["databases"]["SALES"]["changed"])
        self.assertEqual(self.sandbox.account("DEMO")["verifier"], before)
        self.assertTrue(proves(self.sandbox.account("SALES")["verifier"], "Kt-Rotated-7431"))
        self.assertFalse(self.sandbox.account("SALES")["expired"])

    def test_a_refused_reuse_says_the_account_may_have_the_password_already(self):
        program = self.sandbox.keyturn_failing_alter(28007, "ORA-28007: the password cannot "
                                                            "be reused")
        run, result = self.sandbox.playbook(keyturn=program, set_password=True,
                                            account_databases=["DEMO"])
        self.assertNotEqual(run.returncode, 0)
        message = result["databases"]["DEMO"]["message"]
        self.assertTrue(message.startswith("ORA-28007: the password cannot be reused (the "
                                           "account may already have this password"), message)
        self.assertEqual(result["msg"], "keyturn failed on DEMO: " + message)


class ProcessWatcher(threading.Thread):
    """Looks at the arguments and environment of every process of one sandbox's run (those
    whose environment names its state file, as all that Ansible starts inherit it) until
    stopped; other people's processes on the machine are left alone."""

    def __init__(self, keyturn, sandbox):
        super().__init__(daemon=True)
        self.keyturn = keyturn.encode()
        self.marker = ("OCISIM_STATE=" + sandbox.state).encode()
        self.keyturn_seen = 0
        self.leaks = []
        self.stopping = threading.Event()

    def run(self):
        secrets = [secret.encode() for secret in SECRETS]
        while not self.stopping.is_set():
            for pid in filter(str.isdigit, os.listdir("/proc")):
                try:
                    with open("/proc/%s/environ" % pid, "rb") as shown:
                        environ = shown.read()
                    with open("/proc/%s/cmdline" % pid, "rb") as shown:
                        cmdline = shown.read()
                except OSError:
                    continue
                if self.marker not in environ.split(b"\0"):
                    continue
                if self.keyturn in cmdline:
                    self.keyturn_seen += 1
                for part, content in (("cmdline", cmdline), ("environ", environ)):
                    for secret in secrets:
                        if secret in content:
                            self.leaks.append("process %s's %s" % (pid, part))
            self.stopping.wait(0.02)

    def stop(self):
        self.stopping.set()
        self.join()


class FailingDatabase(PlaybookTest):
    def test_fails_naming_it_after_changing_the_others(self):
        # NOVIEW has no SYSTEM account: the administrator's sign-in fails there.
        run, result = self.sandbox.playbook(account_state="locked",
                                            account_databases=["DEMO", "NOVIEW"])
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("localhost | FAILED!", run.stdout)
        self.assertEqual(result["msg"], "keyturn failed on NOVIEW: ORA-01017: invalid "
                                        "username/password; logon denied")
        self.assertEqual(result["failed_databases"], ["NOVIEW"])
        self.assertEqual(result["databases"]["NOVIEW"]["code"], 1017)
        self.assertEqual(result["databases"]["NOVIEW"]["message"],
                         "ORA-01017: invalid username/password; logon denied")
        self.assertTrue(result["databases"]["DEMO"]["changed"])
        self.assertTrue(result["changed"])
        self.assertTrue(self.sandbox.account("DEMO")["locked"])

    def test_a_database_that_does_not_answer_is_given_up_and_said_so(self):
        with open(self.sandbox.state) as state:
            content = json.load(state)
        content["databases"]["SALES"]["stops_answering_at"] = "OCIServerAttach"
        with open(self.sandbox.state, "w") as state:
            json.dump(content, state)
        run, result = self.sandbox.playbook(account_state="locked", account_databases=["SALES"],
                                            account_timeout=1)
        self.assertNotEqual(run.returncode, 0)
        self.assertTrue(result["databases"]["SALES"]["timed_out"])
        self.assertTrue(result["msg"].startswith("keyturn failed on SALES: "), result["msg"])


class Present(PlaybookTest):
    def test_expiring_leaves_the_lock_and_then_reports_no_change(self):
        first = self.run_ok(account_user="LOCKED_USER", account_expire=True)
        self.assertTrue(first["changed"])
        for alias in ("DEMO", "SALES"):
            self.assertTrue(self.sandbox.account(alias, "LOCKED_USER")["locked"], alias)
            self.assertTrue(self.sandbox.account(alias, "LOCKED_USER")["expired"], alias)
        again = self.run_ok(account_user="LOCKED_USER", account_expire=True)
        self.assertFalse(again["changed"])


class CheckMode(PlaybookTest):
    def test_reports_the_change_and_leaves_the_databases_as_they_were(self):
        with open(self.sandbox.state) as state:
            before = state.read()
        result = self.run_ok("--check", "--diff", account_state="locked", set_password=True)
        self.assertTrue(result["changed"])
        with open(self.sandbox.state) as state:
            self.assertEqual(state.read(), before)
        for alias in ("DEMO", "SALES"):
            statement = result["databases"][alias]["statement"]
            self.assertIn("******", statement)
            self.assertIn("account lock", statement)
        self.assertNotIn("Kt-Rotated-7431", json.dumps(result))


class Names(PlaybookTest):
    def test_name_is_an_alias_of_user(self):
        run, result = self.sandbox.adhoc(dict(
            name="scott", databases=["DEMO"], dba_user="SYSTEM", dba_password="manager",
            state="locked", keyturn_path=KEYTURN))
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertTrue(result["changed"])
        self.assertTrue(self.sandbox.account("DEMO")["locked"])


class KeyturnVersion(PlaybookTest):
    def test_an_older_keyturn_is_named_before_any_database_is_contacted(self):
        program, log = self.sandbox.logging_keyturn(version="1.0.4")
        with open(self.sandbox.state) as state:
            before = state.read()
        run, result = self.sandbox.playbook(keyturn=program, account_profile="APP_USERS",
                                            account_state="locked")
        self.assertNotEqual(run.returncode, 0)
        self.assertEqual(result["msg"], "profile needs keyturn 1.1.0 or later, and the keyturn "
                                        "run is 1.0.4")
        with open(log) as calls:
            self.assertEqual(calls.read(), "--version\n")
        with open(self.sandbox.state) as state:
            self.assertEqual(state.read(), before)

    def test_a_task_that_needs_no_newer_keyturn_does_not_ask_its_version(self):
        program, log = self.sandbox.logging_keyturn()
        self.run_ok(keyturn=program, account_state="locked")
        with open(log) as calls:
            self.assertNotIn("--version", calls.read())


class Profile(PlaybookTest):
    """Needs keyturn's --profile and the stand-in's profiles (DEFAULT and APP_USERS). keyturn
    runs as the release that brought --profile, whatever the build's version says meanwhile."""

    def setUp(self):
        super().setUp()
        self.keyturn, dummy = self.sandbox.logging_keyturn(version="1.1.0")

    def run_ok(self, *options, **variables):
        return super().run_ok(*options, keyturn=self.keyturn, **variables)

    def test_sets_the_profile_once_then_reports_no_change(self):
        first = self.run_ok(account_profile="app_users")
        for alias in ("DEMO", "SALES"):
            self.assertTrue(first["databases"][alias]["changed"], alias)
            self.assertEqual(first["databases"][alias]["profile"], "DEFAULT", alias)
        again = self.run_ok(account_profile="APP_USERS")
        self.assertFalse(again["changed"])
        self.assertEqual(again["databases"]["DEMO"]["profile"], "APP_USERS")

    def test_check_mode_shows_the_clause_and_changes_nothing(self):
        with open(self.sandbox.state) as state:
            before = state.read()
        result = self.run_ok("--check", account_profile="APP_USERS", account_state="locked")
        self.assertIn("profile APP_USERS", result["databases"]["DEMO"]["statement"])
        with open(self.sandbox.state) as state:
            self.assertEqual(state.read(), before)

    def test_an_unknown_profile_fails_with_the_databases_reason(self):
        run, result = self.sandbox.playbook(keyturn=self.keyturn, account_profile="NO_SUCH",
                                            account_databases=["DEMO"])
        self.assertNotEqual(run.returncode, 0)
        self.assertEqual(result["databases"]["DEMO"]["code"], 2380)
        self.assertTrue(result["msg"].startswith("keyturn failed on DEMO: ORA-02380"),
                        result["msg"])


class ReturnValues(PlaybookTest):
    def test_every_result_is_documented_and_the_sample_is_keyturns_own(self):
        documented = module_documentation(self.sandbox.env)["return"]
        for name, entry in documented.items():
            self.assertIn("returned", entry, name)
            for member, inner in entry.get("contains", {}).items():
                self.assertIn("returned", inner, "%s.%s" % (name, member))
        checked = self.run_ok("--check", "--diff", account_state="locked", set_password=True)
        changed = self.run_ok("--diff", account_state="locked", account_databases=["DEMO"])
        for result in (checked, changed):
            self.assertLessEqual(set(result) - {"changed", "invocation"}, set(documented))
            for alias, database in result["databases"].items():
                self.assertLessEqual(set(database), set(documented["databases"]["contains"]),
                                     alias)
        sample = documented["databases"]["sample"]["SALES"]["message"]
        self.assertEqual(changed["databases"]["DEMO"]["message"], sample)


class Rollover(PlaybookTest):
    """APP_USER on DEMO21, whose profile rolls a new password over for a day, and DEMO, a
    release without the feature. keyturn runs as the release that brought --end-rollover."""

    def setUp(self):
        super().setUp()
        self.keyturn, dummy = self.sandbox.logging_keyturn(version="1.1.0")

    def play(self, *options, **variables):
        variables.setdefault("account_databases", ["DEMO21"])
        return self.sandbox.playbook(*options, keyturn=self.keyturn, account_user="APP_USER",
                                     **variables)

    def rollover(self):
        return self.sandbox.account("DEMO21", "APP_USER").get("rollover")

    def test_ends_a_running_rollover_once_and_check_mode_changes_nothing(self):
        run, result = self.play(set_password=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertFalse(result["databases"]["DEMO21"]["in_rollover"])
        self.assertIsNotNone(self.rollover())

        run, checked = self.play("--check", account_end_rollover=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertTrue(checked["changed"])
        self.assertTrue(checked["databases"]["DEMO21"]["in_rollover"])
        self.assertIn("expire password rollover period",
                      checked["databases"]["DEMO21"]["statement"])
        self.assertIsNotNone(self.rollover())

        run, ended = self.play(account_end_rollover=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertTrue(ended["changed"])
        self.assertIsNone(self.rollover())
        self.assertTrue(proves(self.sandbox.account("DEMO21", "APP_USER")["verifier"],
                               "Kt-Rotated-7431"))

        run, again = self.play(account_end_rollover=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertFalse(again["changed"])

    def test_a_release_without_the_feature_fails_clearly(self):
        run, result = self.play(account_databases=["DEMO"], account_end_rollover=True)
        self.assertNotEqual(run.returncode, 0)
        self.assertIsNone(result["databases"]["DEMO"]["in_rollover"])
        self.assertIn("keyturn failed on DEMO: This database has no gradual password rollover",
                      result["msg"])

    def test_a_new_password_and_the_end_in_one_task_are_refused(self):
        run, result = self.play(set_password=True, account_end_rollover=True)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("end_rollover cannot go with password", result["msg"])
        self.assertIsNone(self.rollover())


class RotationPlaybook(unittest.TestCase):
    """The example rotation as the README runs it, over a copy of the demo's databases."""

    def setUp(self):
        if shutil.which("ansible-playbook") is None:
            self.skipTest("ansible-playbook is not installed (scripts/install-deps installs it)")
        self.sandbox = Sandbox(with_sales=False)
        self.addCleanup(self.sandbox.remove)

    def test_rotates_on_release_21_and_fails_on_19_as_it_would(self):
        env = dict(self.sandbox.env, ANSIBLE_STDOUT_CALLBACK="default")
        # The playbook's end_rollover needs keyturn 1.1.0, whatever the build's version says.
        keyturn, dummy = self.sandbox.logging_keyturn(version="1.1.0")
        run = subprocess.run(["ansible-playbook", ROTATION_PLAYBOOK, "-e", "keyturn=" + keyturn],
                             cwd=self.sandbox.folder, env=env, capture_output=True, text=True,
                             timeout=180)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("DEMO21: in_rollover True", run.stdout)
        self.assertIn("keyturn failed on DEMO: This database has no gradual password rollover",
                      run.stdout)
        for database in ("DEMO21", "DEMO"):
            account = self.sandbox.account(database, "APP_USER")
            self.assertTrue(proves(account["verifier"], "Kt-Rolled-5820"), database)
            self.assertNotIn("rollover", account, database)
        for secret in SECRETS:
            self.assertNotIn(secret, run.stdout + run.stderr)


class DemoPlaybook(unittest.TestCase):
    """The demo playbook as the README runs it, over a copy of the demo's databases."""

    def setUp(self):
        if shutil.which("ansible-playbook") is None:
            self.skipTest("ansible-playbook is not installed (scripts/install-deps installs it)")
        self.sandbox = Sandbox(with_sales=False)
        self.addCleanup(self.sandbox.remove)

    def test_runs_as_it_stands_and_leaves_the_demo_as_it_was(self):
        before = self.sandbox.accounts("DEMO")
        env = dict(self.sandbox.env, ANSIBLE_STDOUT_CALLBACK="default")
        run = subprocess.run(["ansible-playbook", DEMO_PLAYBOOK, "-e", "keyturn=" + KEYTURN],
                             cwd=self.sandbox.folder, env=env, capture_output=True, text=True,
                             timeout=180)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertRegex(run.stdout, r"localhost +: ok=\d+ +changed=\d+ +unreachable=0 +"
                                     r"failed=0 +skipped=0")
        self.assertIn("NOVIEW: ORA-00942: table or view does not exist", run.stdout)
        self.assertEqual(self.sandbox.accounts("DEMO"), before)
        for secret in SECRETS:
            self.assertNotIn(secret, run.stdout + run.stderr)


class Documentation(unittest.TestCase):
    def setUp(self):
        if shutil.which("ansible-doc") is None:
            self.skipTest("ansible-doc is not installed (scripts/install-deps installs it)")
        self.sandbox = Sandbox()
        self.addCleanup(self.sandbox.remove)

    def test_ansible_doc_renders_the_module(self):
        shown = subprocess.run(["ansible-doc", MODULE], env=self.sandbox.env,
                               capture_output=True, text=True)
        self.assertEqual(shown.returncode, 0, shown.stderr)
        self.assertEqual(shown.stderr, "")
        for part in ("OPTIONS", "EXAMPLES", "RETURN VALUES", "update_password"):
            self.assertIn(part, shown.stdout)

    def test_the_documentation_names_every_argument_as_the_module_takes_it(self):
        documented = module_documentation(self.sandbox.env)["doc"]["options"]
        taken = argument_spec()
        self.assertEqual(sorted(documented), sorted(taken))
        for name, declared in taken.items():
            doc = documented[name]
            self.assertEqual(doc.get("type", "str"), declared.get("type", "str"), name)
            self.assertEqual(doc.get("required", False), declared.get("required", False), name)
            self.assertEqual(doc.get("default"), declared.get("default"), name)
            self.assertEqual(doc.get("choices"), declared.get("choices"), name)
            self.assertEqual(doc.get("elements"), declared.get("elements"), name)
            self.assertEqual(doc.get("aliases"), declared.get("aliases"), name)

    def test_ansible_lint_passes_the_collection_and_the_playbooks(self):
        if shutil.which("ansible-lint") is None:
            self.skipTest("ansible-lint is not installed")
        examples = os.path.join(self.sandbox.folder, "examples.yml")
        with open(examples, "w") as playbook:
            playbook.write(readme_playbook())
        for folder, paths in ((self.sandbox.copy_collection(), []),
                              (self.sandbox.folder, [PLAYBOOK, DEMO_PLAYBOOK, ROTATION_PLAYBOOK, examples])):
            linted = subprocess.run(["ansible-lint", "--offline", "--nocolor"] + paths,
                                    cwd=folder, env=self.sandbox.env, capture_output=True,
                                    text=True)
            self.assertEqual(linted.returncode, 0, linted.stdout + linted.stderr)

    def test_the_collection_builds_at_the_products_version(self):
        built = subprocess.run(["ansible-galaxy", "collection", "build", "--output-path",
                                self.sandbox.folder, COLLECTION], env=self.sandbox.env,
                               capture_output=True, text=True)
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
        archive = os.path.join(self.sandbox.folder,
                               "tarnwick-keyturn-%s.tar.gz" % os.environ["PROJECT_VERSION"])
        with tarfile.open(archive) as collection:
            names = collection.getnames()
        for shipped in ("plugins/modules/oracle_account.py", "README.md", "CHANGELOG.rst",
                        "changelogs/changelog.yaml", "meta/runtime.yml"):
            self.assertIn(shipped, names)
        self.assertFalse([name for name in names if "__pycache__" in name], names)

    def test_the_changelog_holds_the_collections_release_and_well_formed_fragments(self):
        # ansible-test's changelog test runs antsibull-changelog, which Debian does not ship.
        folder = os.path.join(COLLECTION, "changelogs")
        config = read_yaml(os.path.join(folder, "config.yaml"))
        releases = read_yaml(os.path.join(folder, "changelog.yaml"))["releases"]
        version = read_yaml(os.path.join(COLLECTION, "galaxy.yml"))["version"]
        self.assertIn(version, releases)
        with open(os.path.join(COLLECTION, "CHANGELOG.rst")) as rendered:
            text = rendered.read()
        for release, content in releases.items():
            self.assertIn("\nv%s\n%s\n" % (release, "=" * (len(release) + 1)), text)
            self.assertIn(content["changes"]["release_summary"], text)
            for module in content.get("modules", []):
                self.assertIn("- %s - %s\n" % (module["name"], module["description"]), text)
        sections = {name for name, dummy in config["sections"]} | {"trivial"}
        # A release folds its fragments into changelog.yaml; what is left waits for the next.
        waiting = os.path.join(folder, "fragments")
        fragments = os.listdir(waiting) if os.path.isdir(waiting) else []
        for name in fragments:
            fragment = read_yaml(os.path.join(folder, "fragments", name))
            self.assertTrue(name.endswith(".yml"), name)
            self.assertLessEqual(set(fragment), sections, name)
            for entries in fragment.values():
                self.assertTrue(entries and all(isinstance(entry, str) for entry in entries),
                                name)


class Sanity(unittest.TestCase):
    """ansible-test's sanity tests, offline: each virtual environment they ask for is made
    beforehand from the Python packages installed, so that none needs pip or PyPI."""

    # ansible-doc is run, and its output checked, by the Documentation suite. changelog runs
    # antsibull-changelog, which Debian does not ship; the Documentation suite checks the
    # changelog and its fragments instead.
    SKIPPED_TESTS = ["changelog"]

    def test_every_sanity_test_passes(self):
        if shutil.which("ansible-test") is None:
            self.skipTest("ansible-test is not installed (scripts/install-deps installs it)")
        sandbox = Sandbox(with_sales=False)
        self.addCleanup(sandbox.remove)
        copy = sandbox.copy_collection()
        subprocess.run([ansible_python(), "-B", os.path.join(HERE, "sanity_environments.py")],
                       cwd=copy, env=sandbox.env, check=True)
        tested = subprocess.run(
            ["ansible-test", "sanity", "--local", "--python", ansible_python_version()]
            + ["--skip-test=" + name for name in self.SKIPPED_TESTS],
            cwd=copy, env=sandbox.env, capture_output=True, text=True, timeout=600)
        self.assertEqual(tested.returncode, 0, tested.stdout + tested.stderr)
        self.assertNotIn("Skipping sanity test", tested.stdout + tested.stderr)


class Units(unittest.TestCase):
    def test_the_collections_unit_tests_pass(self):
        if shutil.which("ansible-test") is None:
            self.skipTest("ansible-test is not installed (scripts/install-deps installs it)")
        sandbox = Sandbox(with_sales=False)
        self.addCleanup(sandbox.remove)
        tested = subprocess.run(
            ["ansible-test", "units", "--local", "--python", ansible_python_version(),
             "--num-workers", "1"], cwd=sandbox.copy_collection(), env=sandbox.env,
            capture_output=True, text=True, timeout=300)
        self.assertEqual(tested.returncode, 0, tested.stdout + tested.stderr)
        self.assertRegex(tested.stdout, r"\b\d+ passed\b")


# Prints the module's argument_spec as it hands it to AnsibleModule; run by the Python
# that Ansible itself runs on, which can import ansible.module_utils.
PRINT_ARGUMENT_SPEC = """
import json, sys
sys.path.insert(0, sys.argv[1])
from ansible_collections.tarnwick.keyturn.plugins.modules import oracle_account

class Taken(Exception):
    pass

def capture(**kwargs):
    print(json.dumps(kwargs["argument_spec"]))
    raise Taken()

oracle_account.AnsibleModule = capture
try:
    oracle_account.main()
except Taken:
    pass
"""


def ansible_python():
    with open(shutil.which("ansible-doc")) as program:
        return program.readline()[2:].strip()


def ansible_python_version():
    printed = subprocess.run([ansible_python(), "-c", "import sys; print('%d.%d' % "
                              "sys.version_info[:2])"], capture_output=True, text=True,
                             check=True)
    return printed.stdout.strip()


def argument_spec():
    # No byte code left in the collection's folder, which the package is built from.
    printed = subprocess.run([ansible_python(), "-B", "-c", PRINT_ARGUMENT_SPEC, COLLECTIONS],
                             capture_output=True, text=True, check=True)
    return json.loads(printed.stdout)


def read_yaml(path):
    """A YAML file's content, read by the Python Ansible runs on, which has PyYAML."""
    printed = subprocess.run([ansible_python(), "-c", "import json, sys, yaml; print(json.dumps("
                              "yaml.safe_load(open(sys.argv[1]))))", path],
                             capture_output=True, text=True, check=True)
    return json.loads(printed.stdout)


def module_documentation(env):
    shown = subprocess.run(["ansible-doc", "--json", MODULE], capture_output=True, text=True,
                           check=True, env=env)
    return json.loads(shown.stdout)[MODULE]


def readme_playbook():
    """The fleet playbook the README shows."""
    with open(os.path.join(HERE, "..", "..", "README.md")) as readme:
        text = readme.read()
    start = text.index("```yaml\n", text.index("## Ansible")) + len("```yaml\n")
    return text[start:text.index("```", start)]


if __name__ == "__main__":
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(globals()[sys.argv[1]])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    if not result.wasSuccessful():
        sys.exit(1)
    sys.exit(SKIPPED if result.skipped and len(result.skipped) == result.testsRun else 0)
