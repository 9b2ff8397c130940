# -*- coding: utf-8 -*-
# Copyright 2026 Tarnwick. All rights reserved.
"""Runs keyturn for oracle_account: passwords on its standard input, outcomes from --json."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json


class KeyturnRun(object):
    """One task's keyturn: its program, the arguments every command shares, and its runs."""

    def __init__(self, module):
        self.module = module
        self.program = module.get_bin_path(module.params['keyturn_path'], required=True)

    def fail(self, msg):
        self.module.fail_json(msg=msg, databases={}, failed_databases=[])

    def version_output(self):
        status, out, err = self.module.run_command([self.program, '--version'], check_rc=False,
                                                   expand_user_and_vars=False)
        return out if status == 0 else err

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
        """The JSON objects keyturn wrote, keyed by alias, and its standard error."""
        stdin = ''.join(line + '\n' for line in secret_lines)
        status, out, err = self.module.run_command(
            [self.program, command] + arguments, data=stdin, binary_data=True,
            check_rc=False, expand_user_and_vars=False)
        if status == 2:
            self.fail('keyturn %s refused the request: %s' % (command, err.strip()))
        objects = {}
        for line in out.splitlines():
            if not line.strip():
                continue
            try:
                found = json.loads(line)
                objects[found['alias']] = found
            except (ValueError, KeyError, TypeError):
                self.fail('keyturn %s wrote a line that is no outcome: %s' % (command, line))
        return objects, err
