#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright 2026 Tarnwick. All rights reserved.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: oracle_account
short_description: Lock, unlock, expire and set the passwords of Oracle accounts with keyturn
version_added: "1.0.4"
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
    have been handled, and the failing aliases are named in the message.
author:
  - Tarnwick (@tarnwick)
options:
  user:
    description:
      - The account to change, as keyturn takes it. An unquoted name is upper-cased, as Oracle
        does; put a name in double quotes to keep its letter case.
    type: str
    required: true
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
      - A password cannot be read back from a database and compared, so whether it is set is
        decided by I(update_password) alone, and a task that sets it always reports a change.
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
      - The keyturn program, as a path or as a name looked for on the C(PATH) of the host.
    type: path
    default: keyturn
notes:
  - Check mode runs C(keyturn alter --dry-run), which signs in and composes the statement on
    each database that would change, and changes nothing.
  - Diff mode shows, for each database that changes, the account's status before, and after it
    the keyturn options used and the statement sent, with every secret literal masked (keyturn
    gives the statement in dry runs, so always in check mode).
  - Passwords are handed to keyturn one a line, so none may hold a line break.
  - Supports C(check_mode) and C(diff_mode).
attributes:
  check_mode:
    support: full
  diff_mode:
    support: full
"""

EXAMPLES = r"""
- name: Lock the account of a departed colleague on every database
  tarnwick.keyturn.oracle_account:
    user: jsmith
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

- name: Force a new password at the next sign-in where it is not expired yet
  tarnwick.keyturn.oracle_account:
    user: scott
    databases: [SALES]
    dba_user: system
    dba_password: "{{ vault_dba_password }}"
    expire: true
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
      type: bool
    ok:
      description: Whether the database was handled without error.
      type: bool
    code:
      description: The Oracle error number of a failure, 0 otherwise.
      type: int
    message:
      description: What keyturn reported for the database.
      type: str
    account_status:
      description: The account's status there as DBA_USERS gave it before any change.
      type: str
    statement:
      description: The statement sent, or in check mode that would be sent, secrets masked.
      type: str
  sample:
    SALES:
      changed: true
      ok: true
      code: 0
      message: User SCOTT was successfully locked
      account_status: OPEN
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
"""

import json

from ansible.module_utils.basic import AnsibleModule


class KeyturnRun(object):
    """Runs keyturn with the passwords on its standard input, one a line."""

    def __init__(self, module):
        self.module = module
        self.program = module.get_bin_path(module.params['keyturn_path'], required=True)

    def common_arguments(self, aliases):
        params = self.module.params
        arguments = [params['user']]
        for alias in aliases:
            arguments += ['-d', alias]
        arguments += ['--dba', params['dba_user']]
        if params['jobs'] is not None:
            arguments += ['--jobs', str(params['jobs'])]
        if params['timeout'] is not None:
            arguments += ['--timeout', str(params['timeout'])]
        return arguments + ['--json', '--passwords-from-stdin']

    def dba_lines(self):
        if self.module.params['dba_user'] == '':
            return []
        return [self.module.params['dba_password']]

    def run(self, command, arguments, secret_lines):
        """Gives the exit status and the JSON objects keyturn wrote, keyed by alias."""
        stdin = ''.join(line + '\n' for line in secret_lines)
        status, out, err = self.module.run_command(
            [self.program, command] + arguments, data=stdin, binary_data=True,
            check_rc=False, expand_user_and_vars=False)
        if status == 2:
            self.module.fail_json(msg='keyturn %s refused the request: %s' % (command, err.strip()),
                                  databases={}, failed_databases=[])
        objects = {}
        for line in out.splitlines():
            if not line.strip():
                continue
            try:
                found = json.loads(line)
                objects[found['alias']] = found
            except (ValueError, KeyError, TypeError):
                self.module.fail_json(msg='keyturn %s wrote a line that is no outcome: %s'
                                          % (command, line), databases={}, failed_databases=[])
        return status, objects, err


def wanted_lock(state, status):
    """--lock, --unlock or None for the lock clause the account needs."""
    if state == 'locked' and (not status['locked'] or status['lock_timed']):
        return '--lock'
    if state == 'unlocked' and status['locked']:
        return '--unlock'
    return None


def wanted_value(params, status):
    """The keyturn option for the new value the account needs, and its secret; or (None, None)."""
    value = params['password'] if params['password'] is not None else params['password_hash']
    if value is not None:
        if params['update_password'] == 'on_expiry' and not status['expired']:
            return None, None
        return ('--password' if params['password'] is not None else '--hash'), value
    identified = params['identified']
    if identified == 'externally' and status['authentication'] != 'EXTERNAL':
        certificate = params['certificate']
        return ('--external=' + certificate if certificate else '--external'), None
    if identified == 'globally' and status['authentication'] != 'GLOBAL':
        return '--global=' + params['directory'], None
    return None, None


def wanted_change(params, status):
    """The alter options the account needs on one database, and the new value's secret."""
    options = []
    value_option, secret = wanted_value(params, status)
    if value_option:
        options.append(value_option)
    lock = wanted_lock(params['state'], status)
    if lock:
        options.append(lock)
    if params['expire'] and (not status['expired'] or status['in_grace']):
        options.append('--expire')
    return tuple(options), secret


def status_text(status):
    lines = ['account_status: %s' % status['account_status'],
             'authentication: %s' % status['authentication'],
             'expiry_date: %s' % (status['expiry_date'] or 'none')]
    return '\n'.join(lines) + '\n'


def main():
    module = AnsibleModule(
        argument_spec=dict(
            user=dict(type='str', required=True),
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
            jobs=dict(type='int'),
            timeout=dict(type='int'),
            keyturn_path=dict(type='path', default='keyturn'),
        ),
        mutually_exclusive=[('password', 'password_hash', 'identified')],
        required_if=[('identified', 'globally', ('directory',))],
        supports_check_mode=True,
    )
    params = module.params
    aliases = []
    for alias in (given.strip() for given in params['databases']):
        if alias not in aliases:
            aliases.append(alias)
    if not aliases or '' in aliases:
        module.fail_json(msg='databases must name at least one database, and no empty alias')
    if params['dba_user'] != '' and not params['dba_password']:
        module.fail_json(msg='dba_password is required unless dba_user is empty')
    for secret in ('dba_password', 'password', 'password_hash'):
        if params[secret] is not None and ('\n' in params[secret] or '\r' in params[secret]):
            module.fail_json(msg='%s cannot hold a line break' % secret)
    if params['certificate'] is not None and params['identified'] != 'externally':
        module.fail_json(msg='certificate is only used with identified=externally')
    if params['directory'] is not None and params['identified'] != 'globally':
        module.fail_json(msg='directory is only used with identified=globally')

    keyturn = KeyturnRun(module)
    dummy, statuses, err = keyturn.run('status', keyturn.common_arguments(aliases),
                                       keyturn.dba_lines())

    results = {}
    groups = {}
    for alias in aliases:
        status = statuses.get(alias)
        if status is None:
            results[alias] = dict(changed=False, ok=False, code=0,
                                  message='keyturn reported nothing for this database: %s'
                                          % err.strip())
            continue
        results[alias] = dict(changed=False, ok=status['ok'], code=status['code'],
                              message=status['message'], account_status=status['account_status'])
        if not status['ok']:
            continue
        options, secret = wanted_change(params, status)
        if options:
            groups.setdefault((options, secret), []).append(alias)

    diffs = []
    for (options, secret), group in groups.items():
        arguments = keyturn.common_arguments(group) + list(options)
        if module.check_mode:
            arguments.append('--dry-run')
        secrets = keyturn.dba_lines() + ([secret, secret] if secret is not None else [])
        dummy, outcomes, err = keyturn.run('alter', arguments, secrets)
        for alias in group:
            outcome = outcomes.get(alias)
            result = results[alias]
            if outcome is None:
                result.update(ok=False, message='keyturn reported nothing for this database: %s'
                                                % err.strip())
                continue
            result.update(ok=outcome['ok'], code=outcome['code'], message=outcome['message'])
            result['changed'] = bool(outcome.get('changed', outcome['ok']) or
                                     (module.check_mode and outcome['ok']))
            if outcome.get('statement'):
                result['statement'] = outcome['statement']
            for flag in ('timed_out', 'uncertain'):
                if outcome.get(flag):
                    result[flag] = True
            if module._diff and result['changed']:
                after = 'keyturn alter %s\n' % ' '.join(options)
                if 'statement' in result:
                    after += 'statement: %s\n' % result['statement']
                diffs.append(dict(before_header='%s: before' % alias,
                                  after_header='%s: %s' % (alias, 'would change' if
                                                           module.check_mode else 'changed'),
                                  before=status_text(statuses[alias]), after=after))

    failed = [alias for alias in aliases if not results[alias]['ok']]
    changed = any(result['changed'] for result in results.values())
    outcome = dict(changed=changed, databases=results, failed_databases=failed)
    if module._diff:
        outcome['diff'] = diffs
    if failed:
        module.fail_json(msg='keyturn failed on %s' % ', '.join(failed), **outcome)
    module.exit_json(**outcome)


if __name__ == '__main__':
    main()
