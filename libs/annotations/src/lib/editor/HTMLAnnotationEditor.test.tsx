import { describe, expect, it, vi } from 'vitest';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import * as React from 'react';
import type { HtmlAnnotation } from '../records/records';
import { record } from '../stage/testRecords';
import { HTMLAnnotationEditor, noteFromForm } from './HTMLAnnotationEditor';

const note = (options?: HtmlAnnotation['options']) => ({ ...record('HTML', 'n1', { x: 1, y: 2, width: 50, height: 50 }, { html: '<p>Hello</p>' }), ...(options ? { options } : {}) }) as HtmlAnnotation;

describe('the note form', () => {
  it('saves the note with its mode, and sends nothing on cancel', async () => {
    const onChange = vi.fn();
    const onCancel = vi.fn();
    render(<HTMLAnnotationEditor annotation={note()} onChange={onChange} onCancel={onCancel} />);
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onCancel).toHaveBeenCalled();
    expect(onChange).not.toHaveBeenCalled();
    await userEvent.click(screen.getByRole('radio', { name: 'Icon' }));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Save' })).toBeEnabled());
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(onChange).toHaveBeenCalled());
    const saved = onChange.mock.calls[0]![0] as HtmlAnnotation;
    expect(saved.data).toMatchObject({ variant: 'Icon', html: '<p>Hello</p>', description: '', rect: { x: 1, y: 2, width: 50, height: 50 } });
    expect(saved.options).toBeUndefined();
  });

  it('offers a publisher the switch and the status, Draft at first', async () => {
    const onChange = vi.fn();
    render(<HTMLAnnotationEditor annotation={note()} onChange={onChange} showPublisherOptions submitLabel="Update" />);
    expect(screen.queryByRole('combobox', { name: 'Publisher Status' })).toBeNull();
    await userEvent.click(screen.getByRole('switch'));
    expect(screen.getByRole('combobox', { name: 'Publisher Status' })).toHaveTextContent('Draft');
    await waitFor(() => expect(screen.getByRole('button', { name: 'Update' })).toBeEnabled());
    await userEvent.click(screen.getByRole('button', { name: 'Update' }));
    await waitFor(() => expect(onChange).toHaveBeenCalled());
    expect((onChange.mock.calls[0]![0] as HtmlAnnotation).options).toEqual({ type: 'Publisher', status: 'Draft' });
  });

  it.each([
    ['a publisher note published', { publisherType: true, status: 'Published' as const }, { type: 'Publisher', status: 'Published' }],
    ['the switch off', { publisherType: false, status: 'Draft' as const }, { type: null, status: null }],
  ])('builds the options of %s', (_, publisherOptions, options) => {
    const made = noteFromForm(note({ type: null, status: null }), { ...note().data, publisherOptions });
    expect(made.options).toEqual(options);
    expect('publisherOptions' in made.data).toBe(false);
  });

  it('keeps the record’s own options without publisher values', () => {
    const own = { type: 'Publisher' as const, status: 'Draft' as const };
    expect(noteFromForm(note(own), { ...note().data }).options).toEqual(own);
  });
});
