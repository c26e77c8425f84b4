// Small element trees for the rules' tests.
import type { ElementNode } from './tree';

export const question = (id: string, members: Partial<ElementNode> = {}): ElementNode => ({
  id,
  type: 'TextField',
  passMark: 1,
  maxMarks: 1,
  gradeContribution: 1,
  ...members,
});

export const display = (id: string): ElementNode => ({ id, type: 'ParagraphField' });

export const group = (id: string, content: ElementNode[], extraAttributes: Record<string, unknown> = {}, members: Partial<ElementNode> = {}): ElementNode => ({
  id,
  type: 'FieldGroup',
  passMark: 1,
  maxMarks: 1,
  gradeContribution: 1,
  extraAttributes,
  content,
  ...members,
});

/** A required section that asks only for marks up to its pass mark. */
export const passMarkGroup = (id: string, content: ElementNode[], passMark: number, selection = false): ElementNode =>
  group(id, content, { required: true, requireUpToPassMarkOnly: true, limitToSelectedQuestions: selection }, { passMark });
