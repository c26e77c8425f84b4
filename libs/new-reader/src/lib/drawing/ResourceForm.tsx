// The form that picks an image or a clip for a page: a link, an item of the user's own content or a file
// to upload (uploaded on submit, cancelled with Cancel or the form going away), how a clip shows, its
// description and, for a book's publishers, the publisher options. It adds a new item or edits one.
import * as React from 'react';
import { MediaSourceTabs, type PendingUpload } from '@lumenleaf/annotations';
import { isPublisherOfBook, mediaVariants, z, type AnnotationOptions, type ImageAnnotation, type MediaAnnotation, type MediaVariant } from '@lumenleaf/data';
import { Button, Form, FormControl, FormField, FormItem, FormLabel, Input, Label, RadioGroup, RadioGroupItem, Switch, Textarea, useForm, zodResolver } from '@lumenleaf/design-system';
import { authSelectors, bookSelectors, type Book } from '@lumenleaf/state';
import { readerSelectors, useReaderSelector } from '../store/hooks';
import { checkResource, type ResourceKind } from './resourceFormRules';
import { useMediaContent } from './useMediaContent';

export const MAX_DESCRIPTION_LENGTH = 300;
const UPLOAD_FAILED = 'The upload failed. Please try again.';

export interface ResourceValues {
  kind: ResourceKind;
  url: string;
  /** Clips only. */
  variant?: MediaVariant;
  description: string;
  /** Only when publisher options were offered. */
  options?: AnnotationOptions;
}

export interface ResourceFormProps {
  item?: ImageAnnotation | MediaAnnotation;
  submitLabel: 'Add' | 'Save';
  onSubmit(values: ResourceValues): void;
  onCancel(): void;
}

const resourceFormSchema = z.object({
  url: z.string(),
  variant: z.enum(mediaVariants),
  description: z.string().max(MAX_DESCRIPTION_LENGTH),
  publisherOnly: z.boolean(),
  status: z.enum(['Draft', 'Published']),
});
type ResourceFormValues = z.infer<typeof resourceFormSchema>;

function initialValues(item: ResourceFormProps['item']): ResourceFormValues {
  return {
    url: item?.data.url ?? '',
    variant: item?.type === 'Media' && item.data.variant === 'Icon' ? 'Icon' : 'Embedded',
    description: item?.data.description ?? '',
    publisherOnly: item?.options?.type === 'Publisher',
    status: item?.options?.status === 'Published' ? 'Published' : 'Draft',
  };
}

/** Whether the user writes for the publisher of the book the reader has open. */
function useIsPublisher(): boolean {
  const { bookId } = useReaderSelector(readerSelectors.getReaderData);
  const book = useReaderSelector((state) => bookSelectors.getBook(state, bookId));
  const scopeParams = useReaderSelector(authSelectors.getUserScopeParams);
  return isPublisherOfBook(book, scopeParams as Parameters<typeof isPublisherOfBook>[1]);
}

export function ResourceForm({ item, submitLabel, onSubmit, onCancel }: ResourceFormProps) {
  const { items, uploadMedia } = useMediaContent();
  const publisher = useIsPublisher();
  const form = useForm<ResourceFormValues>({ resolver: zodResolver(resourceFormSchema), mode: 'onChange', defaultValues: initialValues(item) });
  const url = form.watch('url');
  const publisherOnly = form.watch('publisherOnly');
  const [pending, setPending] = React.useState<PendingUpload | undefined>();
  const [uploading, setUploading] = React.useState(false);
  const [uploadError, setUploadError] = React.useState<string | undefined>();
  const [uploaded, setUploaded] = React.useState<Book[]>([]);
  const run = React.useRef<AbortController | undefined>(undefined);
  React.useEffect(() => () => run.current?.abort(), []);

  const fixedKind = item?.type;
  const check = checkResource({ address: url, pending, fixedKind });
  const kind = fixedKind ?? check.kind;
  const kinds = fixedKind === 'Image' ? 'image' : fixedKind === 'Media' ? 'media' : 'any';
  const clip = kind === 'Media';
  const label = uploading ? 'Uploading…' : pending ? (submitLabel === 'Add' ? 'Upload and add' : 'Upload and save') : submitLabel;

  const submit = form.handleSubmit(async (values) => {
    if (!check.kind || !check.valid || run.current) return;
    let address = values.url.trim();
    if (pending) {
      const current = new AbortController();
      run.current = current;
      setUploading(true);
      setUploadError(undefined);
      try {
        const made = await uploadMedia(pending.file, pending.title, current.signal);
        address = made.downloadURI ?? '';
        setUploaded((before) => [made, ...before]);
      } catch (error) {
        if (!current.signal.aborted) setUploadError((error as Error)?.message || UPLOAD_FAILED);
        return;
      } finally {
        if (run.current === current) run.current = undefined;
        setUploading(false);
      }
      if (current.signal.aborted) return;
    }
    onSubmit({
      kind: check.kind,
      url: address,
      ...(check.kind === 'Media' ? { variant: values.variant } : {}),
      description: values.description.trim(),
      ...(publisher ? { options: values.publisherOnly ? { type: 'Publisher', status: values.status } : { type: null, status: null } } : {}),
    });
  });

  const cancel = () => {
    run.current?.abort();
    run.current = undefined;
    onCancel();
  };

  return (
    <Form {...form}>
      <form onSubmit={submit} className="lmf-flex lmf-flex-col lmf-gap-4" data-testid="resource-form">
        <MediaSourceTabs
          url={url}
          setUrl={(next) => form.setValue('url', next, { shouldValidate: true })}
          linkField={
            <Label className="lmf-flex lmf-flex-col lmf-gap-1">
              Link
              <Input placeholder="https://" inputMode="url" {...form.register('url')} />
            </Label>
          }
          items={items}
          uploadMedia={uploaded}
          kinds={kinds}
          onPendingUpload={setPending}
          uploadError={uploadError}
          uploadBusy={uploading}
        />
        {check.problem && (
          <p role="alert" className="lmf-text-sm lmf-text-destructive">
            {check.problem}
          </p>
        )}
        {check.valid && (
          <section className="lmf-flex lmf-flex-col lmf-gap-3">
            {!item && <p className="lmf-text-sm">{clip ? 'A video or audio clip.' : 'An image.'}</p>}
            {clip && (
              <FormField
                control={form.control}
                name="variant"
                render={({ field }) => (
                  <FormItem>
                    <FormLabel>Show it</FormLabel>
                    <FormControl>
                      <RadioGroup aria-label="How to show it" value={field.value} onValueChange={(value) => value && field.onChange(value)} className="lmf-flex lmf-gap-4">
                        {(
                          [
                            ['Embedded', 'On the page'],
                            ['Icon', 'As an icon'],
                          ] as const
                        ).map(([value, text]) => (
                          <label key={value} className="lmf-flex lmf-items-center lmf-gap-2 lmf-text-sm">
                            <RadioGroupItem value={value} />
                            {text}
                          </label>
                        ))}
                      </RadioGroup>
                    </FormControl>
                  </FormItem>
                )}
              />
            )}
            <FormField
              control={form.control}
              name="description"
              render={({ field }) => (
                <FormItem>
                  <FormLabel>{clip ? 'Description (optional)' : 'Alt text (optional)'}</FormLabel>
                  <FormControl>
                    <Textarea maxLength={MAX_DESCRIPTION_LENGTH} placeholder={clip ? 'What it is' : 'What it shows'} {...field} />
                  </FormControl>
                  <p className="lmf-text-xs lmf-text-muted-foreground">
                    {clip ? 'Read out by screen readers, and shown with the clip.' : 'Read out by screen readers in place of the image, for people who can’t see it.'}
                  </p>
                </FormItem>
              )}
            />
            {publisher && (
              <>
                <FormField
                  control={form.control}
                  name="publisherOnly"
                  render={({ field }) => (
                    <FormItem className="lmf-flex lmf-items-center lmf-gap-3">
                      <FormLabel>Publisher only</FormLabel>
                      <FormControl>
                        <Switch checked={field.value} onCheckedChange={field.onChange} />
                      </FormControl>
                    </FormItem>
                  )}
                />
                {publisherOnly && (
                  <FormField
                    control={form.control}
                    name="status"
                    render={({ field }) => (
                      <FormItem>
                        <FormControl>
                          <RadioGroup aria-label="Publisher status" value={field.value} onValueChange={(value) => value && field.onChange(value)} className="lmf-flex lmf-gap-4">
                            {(['Draft', 'Published'] as const).map((value) => (
                              <label key={value} className="lmf-flex lmf-items-center lmf-gap-2 lmf-text-sm">
                                <RadioGroupItem value={value} />
                                {value}
                              </label>
                            ))}
                          </RadioGroup>
                        </FormControl>
                      </FormItem>
                    )}
                  />
                )}
              </>
            )}
          </section>
        )}
        <div className="lmf-flex lmf-justify-end lmf-gap-2">
          <Button type="button" variant="outline" onClick={cancel}>
            Cancel
          </Button>
          <Button type="submit" disabled={!check.valid || uploading}>
            {label}
          </Button>
        </div>
      </form>
    </Form>
  );
}
