#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright 2026 Tarnwick. All rights reserved.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: oracle_account
short_description: Lock, unlock, expire and set the passwords and profiles of Oracle accounts with keyturn
description:
  - Reads an existing account's status on each database with C(keyturn status --json) and
    changes, with C(keyturn alter), only the databases where the account differs from what
    was asked.
  - Runs C(keyturn) on the host the task runs on (usually the control node, with
    C(delegate_to) or C(connection=local)); that host needs C(keyturn) and an Oracle client
    library, and no Python Oracle driver is used anywhere.
  - Every password reaches C(keyturn) on its standard input, never on its command line or in
    its environment, and never appears in the module's result.
  - The account must exist on every database; the module creates and drops no accounts.
  - Each database is handled on its own. When any fails, the task fails after all the others
    have been handled, and the message names each failing alias with its reason.
author:
  - Tarnwick (@tarnwick)
options:
  user:
    description:
      - The account to change, as keyturn takes it. An unquoted name is upper-cased, as Oracle
        does; put a name in double quotes to keep its letter case.
    type: str
    required: true
    aliases: [name]
  databases:
    description:
      - The connect aliases of the databases to handle, as the Oracle client resolves them
        (C(tnsnames.ora) entries or Easy Connect strings).
      - At least one is required, so that no task reaches the client's default database by
        accident.
    type: list
    elements: str
    required: true
  dba_user:
    description:
      - The administrator to sign in as. It needs the right to alter users and to read
        C(DBA_USERS).
      - An empty string signs in with external credentials (an OS account or a wallet), and
        then I(dba_password) is not used.
    type: str
    required: true
  dba_password:
    description:
      - The administrator's password. Required unless I(dba_user) is empty.
    type: str
  state:
    description:
      - C(locked) locks the account, C(unlocked) unlocks it, and C(present) leaves its lock as
        it is.
      - An account locked for a time after failed sign-ins (C(LOCKED(TIMED))) unlocks by itself,
        so C(locked) locks it for good, and C(unlocked) unlocks it at once.
    type: str
    choices: [locked, unlocked, present]
    default: present
  password:
    description:
      - A new password for the account.
      - Whether it is set is decided by I(update_password) alone, so a task that sets it with
        C(update_password=always) reports a change on every run. The module does not find out
        whether the account has the password already, as either way of doing so costs more than
        it gives. Comparing it with the stored verifiers needs C(SELECT) on C(SYS.USER$), which
        since Oracle 12c C(SELECT ANY DICTIONARY) no longer grants and hardening guides revoke.
        Signing in as the account to try it counts a failed sign-in where it is not, and may
        lock the account.
      - Where the account's profile limits reuse (C(PASSWORD_REUSE_MAX) or
        C(PASSWORD_REUSE_TIME)), setting the password it has already fails with ORA-28007; the
        database's message then says that the password may already be the one asked for. Use
        C(update_password=on_expiry) for tasks that run again and again.
    type: str
  password_hash:
    description:
      - A password hash value (C(identified by values)) to set, as a database gives it. Treated
        as I(password) is.
    type: str
  update_password:
    description:
      - C(always) sets I(password) or I(password_hash) on every run.
      - C(on_expiry) sets it only where the account's password has expired, in its grace
        period too.
    type: str
    choices: [always, on_expiry]
    default: always
  identified:
    description:
      - C(externally) identifies the account by the operating system or a certificate
        (I(certificate)), C(globally) by a directory service (I(directory)).
      - The certificate and directory names cannot be read back from C(DBA_USERS), so an account
        that already has the asked-for kind of identification is left as it is.
    type: str
    choices: [externally, globally]
  certificate:
    description:
      - The certificate's distinguished name for I(identified=externally); none identifies the
        account by the operating system.
    type: str
  directory:
    description:
      - The directory's distinguished name for I(identified=globally).
    type: str
  expire:
    description:
      - Expire the account's password, so that it must be changed at the next sign-in.
        Databases where it has expired already are left as they are; where it is only in its
        grace period, it is expired at once.
      - C(false) asks nothing of the expiry; only a new password ends one.
    type: bool
    default: false
  profile:
    description:
      - The profile the account is to have, such as C(DEFAULT). Databases where the account has
        it already (C(DBA_USERS.PROFILE)) are left as they are.
      - An unquoted name is upper-cased, as Oracle does; a profile that a database does not have
        fails that database with ORA-02380.
      - Needs keyturn 1.1.0 or later.
    type: str
    version_added: "1.1.0"
  jobs:
    description:
      - How many databases keyturn handles at the same time; none leaves keyturn's own default
        (5).
    type: int
  timeout:
    description:
      - The seconds each database's whole exchange may take; none leaves keyturn's own default
        (60).
    type: int
  keyturn_path:
    description:
      - The keyturn program, as an absolute path or as a name looked for on the C(PATH) of the
        host.
      - The module asks it for its version when a task uses an option that only a newer keyturn
        takes, and fails, naming the version needed, before any database is contacted when it
        is older.
    type: path
    default: keyturn
notes:
  - Check mode runs C(keyturn alter --dry-run), which signs in and composes the statement on
    each database that would change, and changes nothing.
  - Diff mode shows, for each database that changes, the account's status before, and after it
    the keyturn options used and the statement sent, with every secret literal masked (keyturn
    gives the statement in dry runs, so always in check mode).
  - Passwords are handed to keyturn one a line, so none may hold a line break.
  - The options I(databases), I(dba_user), I(dba_password), I(jobs), I(timeout) and
    I(keyturn_path) can be set once for a play with C(module_defaults) and the action group
    C(group/tarnwick.keyturn.keyturn).
attributes:
  check_mode:
    description: Can run in check mode and return what would change, without changing it.
    support: full
  diff_mode:
    description: Will return details on what has changed (or would change in check mode).
    support: full
  action_group:
    description: Use C(group/tarnwick.keyturn.keyturn) in C(module_defaults) to set defaults.
    support: full
    membership:
      - tarnwick.keyturn.keyturn
"""

EXAMPLES = r"""
- name: Lock the account of a departed colleague on every database
  tarnwick.keyturn.oracle_account:
    name: jsmith
    databases: "{{ oracle_aliases }}"
    dba_user: system
    dba_password: "{{ vault_dba_password }}"
    state: locked
  delegate_to: localhost

- name: Rotate an application's password, leaving its lock as it is
  tarnwick.keyturn.oracle_account:
    user: app_owner
    databases: [SALES, HR]
    dba_user: ""
    password: "{{ vault_app_password }}"
    update_password: always
    jobs: 16
    timeout: 30
  delegate_to: localhost

- name: Give an application account its profile and a new password where it has expired
  tarnwick.keyturn.oracle_account:
    user: app_owner
    databases: [SALES, HR]
    dba_user: ""
    profile: APP_USERS
    password: "{{ vault_app_password }}"
    update_password: on_expiry
  delegate_to: localhost

- name: Force a new password at the next sign-in where it is not expired yet
  tarnwick.keyturn.oracle_account:
    user: scott
    databases: [SALES]
    dba_user: system
    dba_password: "{{ vault_dba_password }}"
    expire: true
  delegate_to: localhost

# A database that fails fails the task, after every other database has been handled. To go on
# past databases that are known to fail, register the result and judge failed_databases.
- name: Lock SCOTT, where the HR database may be down for maintenance
  tarnwick.keyturn.oracle_account:
    user: scott
    databases: [SALES, HR, FINANCE]
    dba_user: system
    dba_password: "{{ vault_dba_password }}"
    state: locked
  delegate_to: localhost
  register: scott_locked
  failed_when: scott_locked.failed_databases | difference(['HR']) | length > 0

- name: Go on past every failing database, and list them afterwards
  tarnwick.keyturn.oracle_account:
    user: scott
    databases: "{{ oracle_aliases }}"
    dba_user: system
    dba_password: "{{ vault_dba_password }}"
    state: locked
  delegate_to: localhost
  register: scott_locked
  ignore_errors: true

- name: Name the databases where SCOTT could not be locked
  ansible.builtin.debug:
    msg: "Not locked on {{ scott_locked.failed_databases | join(', ') }}: {{ scott_locked.msg }}"
  when: scott_locked.failed_databases | length > 0

- name: Set the fleet's sign-in once for a play's tasks
  module_defaults:
    group/tarnwick.keyturn.keyturn:
      databases: "{{ oracle_aliases }}"
      dba_user: system
      dba_password: "{{ vault_dba_password }}"
      keyturn_path: /usr/bin/keyturn
  block:
    - name: Lock JSMITH
      tarnwick.keyturn.oracle_account:
        name: jsmith
        state: locked
      delegate_to: localhost
"""

RETURN = r"""
databases:
  description: What happened on each database, keyed by its alias.
  returned: always
  type: dict
  contains:
    changed:
      description: Whether the account was changed there (in check mode, would be).
      returned: always
      type: bool
    ok:
      description: Whether the database was handled without error.
      returned: always
      type: bool
    code:
      description: The Oracle error number of a failure, 0 otherwise.
      returned: always
      type: int
    message:
      description:
        - What keyturn reported for the database, without a trailing line break; empty where
          nothing needed to change.
        - For ORA-28007 after I(update_password=always), it adds that the password may already
          be the one asked for.
      returned: always
      type: str
    account_status:
      description: The account's status there as DBA_USERS gave it before any change.
      returned: when the account could be read
      type: str
    profile:
      description: The account's profile there as DBA_USERS gave it before any change.
      returned: when the account could be read by a keyturn that reports profiles (1.1.0 or later)
      type: str
      version_added: "1.1.0"
    statement:
      description: The statement sent, or in check mode that would be sent, secrets masked.
      returned: when a change was sent or, in check mode, composed
      type: str
    timed_out:
      description: The database's exchange took longer than I(timeout) and was given up.
      returned: when true
      type: bool
    uncertain:
      description:
        - The time ran out after the change was sent, so it may or may not have been made; run
          the task again to find out.
      returned: when true
      type: bool
  sample:
    SALES:
      changed: true
      ok: true
      code: 0
      message: "User SCOTT changed: account locked"
      account_status: OPEN
      statement: alter user SCOTT account lock
    HR:
      changed: false
      ok: true
      code: 0
      message: ""
      account_status: LOCKED
failed_databases:
  description: The aliases of the databases that failed, in the order given.
  returned: always
  type: list
  elements: str
  sample: [FINANCE]
diff:
  description: In diff mode, one entry for each database that changed or would change.
  returned: in diff mode
  type: list
  elements: dict
  contains:
    before_header:
      description: The alias, and that the status before follows.
      returned: always
      type: str
      sample: "SALES: before"
    before:
      description: The account's status before, one item a line.
      returned: always
      type: str
      sample: "account_status: OPEN\nauthentication: PASSWORD\nexpiry_date: 2027-06-30\n"
    after_header:
      description: The alias, and whether it changed or would change.
      returned: always
      type: str
      sample: "SALES: changed"
    after:
      description: The keyturn options used and the statement sent, secrets masked.
      returned: always
      type: str
      sample: "keyturn alter --lock\nstatement: alter user SCOTT account lock\n"
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.tarnwick.keyturn.plugins.module_utils.account_change import (
    failure_message, keyturn_version, reported_message, status_text, version_shortfall,
    versioned_options, wanted_change)
from ansible_collections.tarnwick.keyturn.plugins.module_utils.keyturn_run import KeyturnRun

ARGUMENT_SPEC = dict(
    user=dict(type='str', required=True, aliases=['name']),
    databases=dict(type='list', elements='str', required=True),
    dba_user=dict(type='str', required=True),
    dba_password=dict(type='str', no_log=True),
    state=dict(type='str', default='present', choices=['locked', 'unlocked', 'present']),
    password=dict(type='str', no_log=True),
    password_hash=dict(type='str', no_log=True),
    update_password=dict(type='str', default='always', choices=['always', 'on_expiry'],
                         no_log=False),
    identified=dict(type='str', choices=['externally', 'globally']),
    certificate=dict(type='str'),
    directory=dict(type='str'),
    expire=dict(type='bool', default=False),
    profile=dict(type='str'),
    jobs=dict(type='int'),
    timeout=dict(type='int'),
    keyturn_path=dict(type='path', default='keyturn'),
)


def distinct_aliases(module):
    aliases = []
    for alias in (given.strip() for given in module.params['databases']):
        if alias not in aliases:
            aliases.append(alias)
    if not aliases or '' in aliases:
        module.fail_json(msg='databases must name at least one database, and no empty alias')
    return aliases


def check_options(module):
    params = module.params
    if params['dba_user'] != '' and not params['dba_password']:
        module.fail_json(msg='dba_password is required unless dba_user is empty')
    for secret in ('dba_password', 'password', 'password_hash'):
        if params[secret] is not None and ('\n' in params[secret] or '\r' in params[secret]):
            module.fail_json(msg='%s cannot hold a line break' % secret)
    if params['certificate'] is not None and params['identified'] != 'externally':
        module.fail_json(msg='certificate is only used with identified=externally')
    if params['directory'] is not None and params['identified'] != 'globally':
        module.fail_json(msg='directory is only used with identified=globally')
    if params['profile'] is not None and not params['profile'].strip():
        module.fail_json(msg='profile cannot be empty')


def check_version(keyturn):
    """Fails before any database is contacted when the task asks for more than this keyturn
    takes."""
    if not versioned_options(keyturn.module.params):
        return
    shortfall = version_shortfall(keyturn.module.params,
                                  keyturn_version(keyturn.version_output()))
    if shortfall:
        keyturn.fail(shortfall)


def read_statuses(keyturn, aliases):
    """Each database's result so far, and the changes to make, grouped by what they ask."""
    params = keyturn.module.params
    statuses, err = keyturn.run('status', keyturn.common_arguments(aliases), keyturn.dba_lines())
    results = {}
    groups = {}
    for alias in aliases:
        status = statuses.get(alias)
        if status is None:
            results[alias] = unreported(err)
            continue
        result = dict(changed=False, ok=status['ok'], code=status['code'],
                      message=reported_message(status['message'], status['code'], {}))
        for field in ('account_status', 'profile'):
            if status.get(field) is not None:
                result[field] = status[field]
        copy_flags(result, status)
        results[alias] = result
        if status['ok']:
            options, secret = wanted_change(params, status)
            if options:
                groups.setdefault((options, secret), []).append(alias)
    return statuses, results, groups


def unreported(err):
    return dict(changed=False, ok=False, code=0,
                message='keyturn reported nothing for this database: %s' % err.strip())


def copy_flags(result, outcome):
    for flag in ('timed_out', 'uncertain'):
        if outcome.get(flag):
            result[flag] = True


def record_outcome(result, outcome, params, check_mode):
    result.update(ok=outcome['ok'], code=outcome['code'],
                  message=reported_message(outcome['message'], outcome['code'], params))
    result['changed'] = bool(outcome.get('changed', outcome['ok']) or
                             (check_mode and outcome['ok']))
    if outcome.get('statement'):
        result['statement'] = outcome['statement']
    copy_flags(result, outcome)


def change_diff(alias, options, result, status, params, check_mode):
    after = 'keyturn alter %s\n' % ' '.join(options)
    if 'statement' in result:
        after += 'statement: %s\n' % result['statement']
    return dict(before_header='%s: before' % alias,
                after_header='%s: %s' % (alias, 'would change' if check_mode else 'changed'),
                before=status_text(status, params), after=after)


def make_changes(keyturn, statuses, results, groups):
    """Runs keyturn alter once for each group of databases that need the same change; gives the
    diff of each database that changed."""
    module = keyturn.module
    diffs = []
    for (options, secret), group in groups.items():
        arguments = keyturn.common_arguments(group) + list(options)
        if module.check_mode:
            arguments.append('--dry-run')
        secrets = keyturn.dba_lines() + ([secret, secret] if secret is not None else [])
        outcomes, err = keyturn.run('alter', arguments, secrets)
        for alias in group:
            if alias not in outcomes:
                results[alias].update(unreported(err))
                continue
            record_outcome(results[alias], outcomes[alias], module.params, module.check_mode)
            if module._diff and results[alias]['changed']:
                diffs.append(change_diff(alias, options, results[alias], statuses[alias],
                                         module.params, module.check_mode))
    return diffs


def main():
    module = AnsibleModule(
        argument_spec=ARGUMENT_SPEC,
        mutually_exclusive=[('password', 'password_hash', 'identified')],
        required_if=[('identified', 'globally', ('directory',))],
        supports_check_mode=True,
    )
    aliases = distinct_aliases(module)
    check_options(module)
    keyturn = KeyturnRun(module)
    check_version(keyturn)

    statuses, results, groups = read_statuses(keyturn, aliases)
    diffs = make_changes(keyturn, statuses, results, groups)

    failed = [alias for alias in aliases if not results[alias]['ok']]
    outcome = dict(changed=any(result['changed'] for result in results.values()),
                   databases=results, failed_databases=failed)
    if module._diff:
        outcome['diff'] = diffs
    if failed:
        module.fail_json(msg=failure_message(failed, results), **outcome)
    module.exit_json(**outcome)


if __name__ == '__main__':
    main()
